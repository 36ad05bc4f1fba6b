/*
 * Fixed tables that describe every effect graph and every emitter graph, looked up by enum value,
 * as in kEmitterGraphFamilies[static_cast<std::size_t>(EmitterGraph::Alpha)]. Each entry gives a
 * name, whether the graph is a base graph or an over-life graph, the range that curve values are
 * clamped to, the sampling step used when the graph is compiled, the value an empty graph reads
 * as, and a final flag. Each array is sized by its enum's Count, so the enumerators and the array
 * entries must stay in the same order, one for one. A new graph needs an enumerator before Count
 * and an entry at the matching position.
 */
#pragma once
#include <array>
#include <cstddef>

#include "particles/graph.h"

namespace particles {

// The fifteen effect graphs, in compile order.
enum class EffectGraph : std::size_t {
  Life,
  Amount,
  SizeX,
  SizeY,
  Velocity,
  Weight,
  Spin,
  Alpha,
  // The range is 0..1080, so a curve on this graph can span three full turns.
  EmissionAngle,
  EmissionRange,
  Width,
  Height,
  // Angle, Stretch and GlobalZ are the only effect graphs compiled with the Overtime step; all the
  // others use Base.
  Angle,
  Stretch,
  // No other effect entry has a non-zero empty value. Because of its 1.0f, an empty global zoom
  // graph reads as 1 rather than 0.
  GlobalZ,
  // This is not a graph. Its value is the number of graphs, and it sizes kEffectGraphFamilies.
  Count
};
constexpr std::size_t kEffectGraphCount = static_cast<std::size_t>(EffectGraph::Count);

// The entries must follow EffectGraph's order, since the enum value is the index.
inline constexpr std::array<GraphFamily, kEffectGraphCount> kEffectGraphFamilies{{
    {"LIFE", GraphKind::Base, 0, 20, SampleStep::Base, 0, true},
    {"AMOUNT", GraphKind::Base, 0, 20, SampleStep::Base, 0, true},
    {"SIZEX", GraphKind::Base, 0, 20, SampleStep::Base, 0, true},
    {"SIZEY", GraphKind::Base, 0, 20, SampleStep::Base, 0, true},
    {"VELOCITY", GraphKind::Base, 0, 20, SampleStep::Base, 0, true},
    {"WEIGHT", GraphKind::Base, 0, 20, SampleStep::Base, 0, true},
    {"SPIN", GraphKind::Base, 0, 20, SampleStep::Base, 0, true},
    {"ALPHA", GraphKind::Base, 0, 1, SampleStep::Base, 0, true},
    {"EMISSIONANGLE", GraphKind::Base, 0, 1080, SampleStep::Base, 0, true},
    {"EMISSIONRANGE", GraphKind::Base, 0, 180, SampleStep::Base, 0, true},
    {"AREA_WIDTH", GraphKind::Base, 0, 2000, SampleStep::Base, 0, true},
    {"AREA_HEIGHT", GraphKind::Base, 0, 2000, SampleStep::Base, 0, true},
    {"ANGLE", GraphKind::Base, 0, 1080, SampleStep::Overtime, 0, true},
    {"STRETCH", GraphKind::Base, 0, 20, SampleStep::Overtime, 0, true},
    {"GLOBAL_ZOOM", GraphKind::Base, 0, 20, SampleStep::Overtime, 1.0f, true},
}};

// The thirty-two emitter graphs, in compile order: the life graphs come first because the over-life
// graphs are sampled over the longest life they give.
enum class EmitterGraph : std::size_t {
  // Indices 0 to 17 are all Base-kind graphs with the Base step.
  Life,
  LifeVariation,
  Amount,
  SizeX,
  SizeY,
  BaseSpeed,
  BaseWeight,
  BaseSpin,
  EmissionAngle,
  EmissionRange,
  // The graphs from here to DirectionVariation are the per-particle variation amounts.
  Splatter,
  VelVariation,
  WeightVariation,
  AmountVariation,
  SizeXVariation,
  // Its family range is 0..0, so any curve on this graph is clamped to 0, and a curve value of
  // exactly 0 is read as a straight segment.
  SizeYVariation,
  SpinVariation,
  DirectionVariation,
  // From Alpha through Stretch (indices 18 to 27) every graph is OverLife with the Overtime step.
  // Spin and Velocity allow negatives down to -20.
  Alpha,
  ScaleX,
  ScaleY,
  Spin,
  Velocity,
  Weight,
  // Its range of 0..4320 is four times the 1080 used by the emission angles.
  Direction,
  DirectionVariationOT,
  FrameRate,
  Stretch,
  // This is a Base-kind graph with the Base step, placed at index 28 between over-life graphs.
  GlobalVelocity,
  // R, G and B are the only entries whose last flag is false. Their range is 0..255.
  R,
  G,
  B,
  // Sizes kEmitterGraphFamilies at 32 entries.
  Count
};
constexpr std::size_t kEmitterGraphCount = static_cast<std::size_t>(EmitterGraph::Count);

// Entries follow EmitterGraph's order. BASE_WEIGHT and BASE_SPIN are the only base graphs with
// negative minimums.
inline constexpr std::array<GraphFamily, kEmitterGraphCount> kEmitterGraphFamilies{{
    {"LIFE", GraphKind::Base, 0, 100000, SampleStep::Base, 0, true},
    {"LIFE_VARIATION", GraphKind::Base, 0, 100000, SampleStep::Base, 0, true},
    {"AMOUNT", GraphKind::Base, 0, 2000, SampleStep::Base, 0, true},
    {"BASE_SIZE_X", GraphKind::Base, 0, 2000, SampleStep::Base, 0, true},
    {"BASE_SIZE_Y", GraphKind::Base, 0, 2000, SampleStep::Base, 0, true},
    {"BASE_SPEED", GraphKind::Base, 0, 10000, SampleStep::Base, 0, true},
    {"BASE_WEIGHT", GraphKind::Base, -2500, 2500, SampleStep::Base, 0, true},
    {"BASE_SPIN", GraphKind::Base, -2000, 2000, SampleStep::Base, 0, true},
    {"EMISSION_ANGLE", GraphKind::Base, 0, 1080, SampleStep::Base, 0, true},
    {"EMISSION_RANGE", GraphKind::Base, 0, 180, SampleStep::Base, 0, true},
    {"SPLATTER", GraphKind::Base, 0, 2000, SampleStep::Base, 0, true},
    {"VELOCITY_VARIATION", GraphKind::Base, 0, 10000, SampleStep::Base, 0, true},
    {"WEIGHT_VARIATION", GraphKind::Base, 0, 2500, SampleStep::Base, 0, true},
    {"AMOUNT_VARIATION", GraphKind::Base, 0, 2000, SampleStep::Base, 0, true},
    {"SIZE_X_VARIATION", GraphKind::Base, 0, 2000, SampleStep::Base, 0, true},
    {"SIZE_Y_VARIATION", GraphKind::Base, 0, 0, SampleStep::Base, 0, true},
    {"SPIN_VARIATION", GraphKind::Base, 0, 2000, SampleStep::Base, 0, true},
    {"DIRECTION_VARIATION", GraphKind::Base, 0, 20, SampleStep::Base, 0, true},
    {"ALPHA_OVERTIME", GraphKind::OverLife, 0, 1, SampleStep::Overtime, 0, true},
    {"SCALE_X_OVERTIME", GraphKind::OverLife, 0, 20, SampleStep::Overtime, 0, true},
    {"SCALE_Y_OVERTIME", GraphKind::OverLife, 0, 20, SampleStep::Overtime, 0, true},
    {"SPIN_OVERTIME", GraphKind::OverLife, -20, 20, SampleStep::Overtime, 0, true},
    {"VELOCITY_OVERTIME", GraphKind::OverLife, -20, 20, SampleStep::Overtime, 0, true},
    {"WEIGHT_OVERTIME", GraphKind::OverLife, 0, 20, SampleStep::Overtime, 0, true},
    {"DIRECTION", GraphKind::OverLife, 0, 4320, SampleStep::Overtime, 0, true},
    {"DIRECTION_VARIATIONOT", GraphKind::OverLife, 0, 20, SampleStep::Overtime, 0, true},
    {"FRAMERATE_OVERTIME", GraphKind::OverLife, 0, 200, SampleStep::Overtime, 0, true},
    {"STRETCH_OVERTIME", GraphKind::OverLife, 0, 20, SampleStep::Overtime, 0, true},
    {"GLOBAL_VELOCITY", GraphKind::Base, 0, 20, SampleStep::Base, 0, true},
    {"RED_OVERTIME", GraphKind::OverLife, 0, 255, SampleStep::Overtime, 0, false},
    {"GREEN_OVERTIME", GraphKind::OverLife, 0, 255, SampleStep::Overtime, 0, false},
    {"BLUE_OVERTIME", GraphKind::OverLife, 0, 255, SampleStep::Overtime, 0, false},
}};

}  // namespace particles
