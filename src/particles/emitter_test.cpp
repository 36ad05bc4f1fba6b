#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "particles/particles_test_support.h"

namespace particles {
namespace {

using namespace particles::testing;

TEST(EmitterAnalysis, FlagsTheWorkThatCanBeSkipped) {
  // Flags in the order weight, speed, spin, direction variation, colour, scale x, scale y,
  // life variation, frame rate, stretch, splatter. The emitter starts with one node per graph, all at
  // rest (speeds, spins and weights 0), frame rate 30 and no stretch or splatter graph.
  using Flags = std::array<int, 11>;
  struct Case {
    const char* name;
    std::function<void(tlEmitter&)> setUp;
    Flags expected;
  } cases[] = {
      {"at rest", [](tlEmitter&) {}, {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1}},
      {"base speed",
       [](tlEmitter& e) {
         setGraph(e.graph(G::BaseSpeed), {{0, 10}});
       },
       {1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 1}},
      // A table of two entries is not constant even when every entry is 0.
      {"two zero nodes",
       [](tlEmitter& e) {
         setGraph(e.graph(G::VelVariation), {{0, 0}, {100, 0}});
       },
       {1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 1}},
      // An over-life table holds one entry per ms of the longest life, so only an empty over-life
      // graph is constant.
      {"weight without a factor",
       [](tlEmitter& e) {
         setGraph(e.graph(G::BaseWeight), {{0, 30}});
         setGraph(e.graph(G::Weight), {});
       },
       {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1}},
      {"weight with a zero factor",
       [](tlEmitter& e) {
         setGraph(e.graph(G::BaseWeight), {{0, 30}});
       },
       {0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1}},
      {"weight",
       [](tlEmitter& e) {
         setGraph(e.graph(G::BaseWeight), {{0, 30}});
         setGraph(e.graph(G::Weight), {{0, 1}});
       },
       {0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1}},
      {"spin variation",
       [](tlEmitter& e) {
         setGraph(e.graph(G::SpinVariation), {{0, 5}});
       },
       {1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1}},
      {"direction variation",
       [](tlEmitter& e) {
         setGraph(e.graph(G::DirectionVariation), {{0, 3}});
       },
       {1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1}},
      // Only the red graph's node count decides the colour skip.
      {"red changes",
       [](tlEmitter& e) {
         setGraph(e.graph(G::R), {{0, 255}, {1, 0}});
       },
       {1, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1}},
      {"green changes",
       [](tlEmitter& e) {
         setGraph(e.graph(G::G), {{0, 255}, {1, 0}});
       },
       {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1}},
      {"scale x changes",
       [](tlEmitter& e) {
         setGraph(e.graph(G::ScaleX), {{0, 1}, {1, 2}});
       },
       {1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 1}},
      {"life variation",
       [](tlEmitter& e) {
         setGraph(e.graph(G::LifeVariation), {{0, 100}});
       },
       {1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1}},
      {"no frame rate", [](tlEmitter& e) { setGraph(e.graph(G::FrameRate), {}); }, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"frame rate 0 over the life",
       [](tlEmitter& e) {
         setGraph(e.graph(G::FrameRate), {{0, 0}});
       },
       {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1}},
      {"splatter leaves the frame rate",
       [](tlEmitter& e) {
         setGraph(e.graph(G::Splatter), {{0, 5}});
       },
       {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0}},
      // The stretch at the start of life alone decides.
      {"stretch rising from 0 later",
       [](tlEmitter& e) {
         setGraph(e.graph(G::Stretch), {{0.5f, 0}, {1, 2}});
       },
       {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1}},
      // A segment starts 1 ms before its left node, so this one has left 0 at age 0.
      {"stretch from a node at 0",
       [](tlEmitter& e) {
         setGraph(e.graph(G::Stretch), {{0, 0}, {1, 2}});
       },
       {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1}},
      {"stretch",
       [](tlEmitter& e) {
         setGraph(e.graph(G::Stretch), {{0, 1}});
       },
       {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SmallEffect small;
    c.setUp(small.em());
    small.effect->compile_all();
    const tlEmitter& e = small.em();
    Flags flags{e.bypass_weight,    e.bypass_speed,   e.bypass_spin,    e.bypass_directionvariation,
                e.bypass_colour,    e.bypass_scalex,  e.bypass_scaley,  e.bypass_lifevariaton,
                e.bypass_framerate, e.bypass_stretch, e.bypass_splatter};
    EXPECT_EQ(flags, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace particles
