/*
 * Spawns an emitter's particles for one update of its effect. The emitter's base graphs are read
 * at the effect's age: by table index in update mode 0, or interpolated at the age in ms in mode
 * 1. The due amount is added to a fractional counter and its whole part spawns. A single-particle
 * emitter instead spawns one batch, sized by the effect's shape, on its first spawning call only.
 * Each particle comes from the manager's pool, or is the given one; it is placed on the effect's
 * point, area, line or ellipse, takes its values from the first values of the over-life graphs,
 * carries copies of the emitter's sub-effects and is linked into the emitter's particle list.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "particles/effects_library.h"
#include "particles/engine.h"
#include "platform/fatal.h"

namespace particles {

void tlEmitter::updatespawns(tlParticle* given) {
  using G = EmitterGraph;
  tlEffect& fx = *parentEffect;
  tlParticleManager* pm = fx.PM;
  // The manager supplies the update mode, the clock and the pool, so nothing can spawn without
  // one.
  if (pm == nullptr) platform::fatalError("No Partical Manager assigned to effect");
  const int mode = pm->updatemode;
  // Any other update mode spawns nothing and leaves the counter untouched.
  if (mode != 0 && mode != 1) return;
  const int index = fx.tableIndex;
  const int ms = truncateToIntSafe(fx.age);
  // base reads a base graph at the effect's age; first reads an over-life graph at age 0, the
  // start of a particle's life.
  auto base = [&](G g) { return mode == 0 ? get(g, index) : interpolate(g, ms); };
  auto first = [&](G g) { return std::as_const(*this).graph(g).get(0); };

  // Particles due this update: the per-second amount plus a random share of its variation, scaled
  // by the effect's amount and divided by the step rate. Example: 45 per second at step rate 30
  // with effect amount 1 gives 1.5.
  float v = (base(G::Amount) + Rnd(base(G::AmountVariation), 0)) * fx.currentamount / particleStepRate;
  if (!singleparticle) counter += v;
  // Only the whole part spawns. Example: 1.5 spawns 1 and keeps 0.5; the next 1.5 makes 2.0 and
  // spawns 2.
  int count = truncateToIntSafe(counter);
  // A single-particle emitter goes on only before its first spawn; others need at least one whole
  // particle.
  if (!(count >= 1 || (singleparticle && !startedspawning))) return;
  if (singleparticle) {
    if (!startedspawning) {
      long long n = count;
      // One batch covering the shape: one particle for a point, every grid point of an area, mgx
      // points along a line or ellipse. Any other shape keeps the truncated counter.
      switch (fx.class_) {
        case 0:
          n = 1;
          break;
        case 1:
          n = static_cast<long long>(fx.mgx) * fx.mgy;
          break;
        case 2:
        case 3:
          n = fx.mgx;
          break;
        default:
          break;
      }
      // The product is formed in long long and clamped so that a large grid cannot overflow int.
      count = static_cast<int>(std::clamp<long long>(n, -1, 1 << 30));
    } else {
      count = 0;
    }
  }

  currentlife = base(G::Life) * fx.currentlife;
  // Bypassed properties keep their last current_ values, and the per-particle steps below skip
  // them too.
  if (!bypass_weight) {
    current_weight = base(G::BaseWeight);
    current_weightvariation = base(G::WeightVariation);
  }
  if (!bypass_speed) {
    current_speed = base(G::BaseSpeed);
    current_speedvariation = base(G::VelVariation);
  }
  if (!bypass_spin) {
    current_spin = base(G::BaseSpin);
    current_spinvariation = base(G::SpinVariation);
  }
  current_directionvariation = base(G::DirectionVariation);
  float range;
  // With useeffectemission, the effect's emission angle and range replace the emitter's own
  // graphs.
  if (!useeffectemission) {
    range = base(G::EmissionRange);
    current_emissionangle = base(G::EmissionAngle);
  } else {
    range = fx.currentemissionrange;
    current_emissionangle = fx.currentemissionangle;
  }
  current_lifevariation = base(G::LifeVariation);
  current_sizex = base(G::SizeX);
  current_sizey = base(G::SizeY);
  current_sizexvariation = base(G::SizeXVariation);
  current_sizeyvariation = base(G::SizeYVariation);

  // Without an image, or with a size of zero or less, 1 keeps the scale divisions below finite.
  const float imageW = image && image->width > 0 ? static_cast<float>(image->width) : 1;
  const float imageH = image && image->height > 0 ? static_cast<float>(image->height) : 1;
  // Traversing the edge of a line forces relative particles and a locked direction of 90.
  const bool traversing = fx.traverseedge && fx.class_ == 2;
  const float hx = static_cast<float>(fx.handlex);
  const float hy = static_cast<float>(fx.handley);
  const float w = fx.currentwidth;
  const float h = fx.currentheight;

  for (int c = 1; c <= count; ++c) {
    startedspawning = 1;
    // The given particle is used only in update mode 0; otherwise each particle comes from the
    // pool at the emitter's layer.
    tlParticle* p = given != nullptr && mode == 0 ? given : pm->GrabParticle(zlayer);
    // An empty pool loses the rest of this update's particles: nothing returns to the pool mid-loop.
    if (p == nullptr) break;
    // The batch fraction runs from 1/count up to 1, so a moving non-relative point emitter spreads
    // its particles between its old and new world positions. Example: count 4 gives 0.25, 0.5,
    // 0.75 and 1.
    const float s = static_cast<float>(c) / static_cast<float>(count);

    p->emitter = this;
    p->parent = this;
    p->PM = pm;
    p->dob = pm->CURRENT_TIME;
    if (traversing) particlesrelative = 1;
    p->relative = particlesrelative;

    float px = 0, py = 0;
    switch (fx.class_) {
      case 0:
        if (p->relative) {
          px = -hx;
          py = -hy;
        } else {
          float bx = TweenValues(oldwx, wx, s);
          float by = TweenValues(oldwy, wy, s);
          // With handlecenter set or hx + hy equal to 0, the tweened position is used as it is;
          // otherwise the handle is turned by the effect's matrix.
          if (fx.handlecenter || hx + hy == 0) {
            px = bx;
            py = by;
          } else {
            tlVector2 r = fx.matrix.transformvector({-hx, -hy});
            px = bx + r.x;
            py = by + r.y;
          }
        }
        break;
      case 1:
        if (!fx.emitatpoints) {
          px = Rnd(w, 0) - hx;
          py = Rnd(h, 0) - hy;
        } else {
          // Reverse order steps the cursor back before it is read; forward order steps it on
          // after. x runs fastest and wraps into the previous or next row, and the rows wrap too.
          if (fx.spawndirection == -1) {
            gx -= 1;
            if (gx < 0) {
              gx = static_cast<float>(fx.mgx - 1);
              gy -= 1;
              if (gy < 0) gy = static_cast<float>(fx.mgy - 1);
            }
          }
          // Grid points span the whole size. With mgx 3 and w 100, gx 0, 1 and 2 give 0, 50 and
          // 100 before the handle; a single column sits at the handle.
          px = fx.mgx < 2 ? -hx : gx / static_cast<float>(fx.mgx - 1) * w - hx;
          py = fx.mgy < 2 ? -hy : gy / static_cast<float>(fx.mgy - 1) * h - hy;
          if (fx.spawndirection == 1) {
            gx += 1;
            if (gx >= static_cast<float>(fx.mgx)) {
              gx = 0;
              gy += 1;
              if (gy >= static_cast<float>(fx.mgy)) gy = 0;
            }
          }
        }
        break;
      case 2:
        // A traversing line whose distance is set by life spawns every particle at the handle
        // origin.
        if (fx.traverseedge && fx.distancesetbylife) {
          px = -hx;
          py = -hy;
        } else if (!fx.emitatpoints) {
          px = Rnd(w, 0) - hx;
          py = -hy;
        } else {
          if (fx.spawndirection == -1) {
            gx -= 1;
            if (gx < 0) gx = static_cast<float>(fx.mgx - 1);
          }
          px = fx.mgx < 2 ? -hx : gx / static_cast<float>(fx.mgx - 1) * w - hx;
          py = -hy;
          if (fx.spawndirection == 1) {
            gx += 1;
            if (gx >= static_cast<float>(fx.mgx)) gx = 0;
          }
        }
        break;
      case 3: {
        float rx = w / 2;
        float ry = h / 2;
        float a;
        if (!fx.emitatpoints) {
          a = Rnd(fx.ellipsearc, 0) + static_cast<float>(fx.ellipseoffset);
        } else {
          // mgx 0 is raised to 1 on the effect itself, so the arc division below stays finite.
          if (fx.mgx == 0) fx.mgx = 1;
          // The cursor steps before it is read. With 4 points on 360 degrees the first particle
          // sits 90 past the offset, then 180, 270 and 0.
          gx += static_cast<float>(fx.spawndirection);
          if (gx >= static_cast<float>(fx.mgx)) gx = 0;
          else if (gx < 0) gx = static_cast<float>(fx.mgx - 1);
          a = static_cast<float>(fx.ellipseoffset) + fx.ellipsearc / static_cast<float>(fx.mgx) * gx;
        }
        // The ellipse lies inside the w x h box. sin is subtracted, so 90 degrees gives the box's
        // smallest y.
        px = rx + rx * cosDeg(a) - hx;
        py = ry - ry * sinDeg(a) - hy;
        break;
      }
      default:
        break;
    }
    // Shape positions are local to the effect: they are turned by its matrix, scaled by the
    // emitter's z and moved to the effect's world position.
    if (fx.class_ != 0 && !p->relative) {
      tlVector2 r = fx.matrix.transformvector({px, py});
      if (z != 1) r = r.Scale(z);
      px = r.x + fx.wx;
      py = r.y + fx.wy;
    }

    p->SetZ(z);
    p->avatar = image.get();
    p->handlex = handlex;
    p->handley = handley;
    p->autocenter = handlecenter;

    p->lifetime = truncateToIntSafe(currentlife + Rnd(-current_lifevariation, current_lifevariation) * fx.currentlife);

    if (!bypass_speed) {
      p->velvariation = Rnd(-current_speedvariation, current_speedvariation);
      p->basespeed = (current_speed + p->velvariation) * fx.currentvelocity;
      p->velseed = Rnd(0, 1);
      p->speed = first(G::Velocity) * p->basespeed * first(G::GlobalVelocity);
    } else {
      p->speed = 0;
    }

    p->gsizex = fx.currentsizex;
    p->gsizey = fx.currentsizey;
    p->scalevariationx = Rnd(current_sizexvariation, 0);
    p->width = p->scalevariationx + current_sizex;
    float scaleX0 = first(G::ScaleX);
    // The scale maps the size in px onto the image: 8 px on an 8 px image with a scale of 1 gives
    // 1. A first scale value of 0 gives 0 outright.
    p->scalex = scaleX0 == 0 ? 0 : p->width / imageW * scaleX0 * p->gsizex;
    if (!uniform) {
      p->scalevariationy = Rnd(current_sizeyvariation, 0);
      p->height = p->scalevariationy + current_sizey;
      float scaleY0 = first(G::ScaleY);
      p->scaley = scaleY0 == 0 ? 0 : p->height / imageH * scaleY0 * p->gsizey;
      p->AABB_MaxWidth = AABB_ParticleMaxWidth;
      p->AABB_MinWidth = AABB_ParticleMinWidth;
      p->AABB_MaxHeight = AABB_ParticleMaxHeight;
      p->AABB_MinHeight = AABB_ParticleMinHeight;
    } else {
      // Uniform particles copy the x scale and take the width bounds for the box height too.
      p->scaley = p->scalex;
      p->AABB_MaxWidth = AABB_ParticleMaxWidth;
      p->AABB_MinWidth = AABB_ParticleMinWidth;
      p->AABB_MaxHeight = AABB_ParticleMaxWidth;
      p->AABB_MinHeight = AABB_ParticleMinWidth;
    }

    // Stretch lengthens y by |speed| times both stretch values, never below the x scale. Example:
    // 8 px, speed 60 and stretch 0.1 give (8 + 6) / 8 = 1.75.
    if (!bypass_stretch && p->speed != 0) {
      float stretch = std::fabs(p->speed) * first(G::Stretch) * fx.currentstretch;
      if (uniform) p->scaley = first(G::ScaleX) * p->gsizex * (p->width + stretch) / imageW;
      else p->scaley = first(G::ScaleY) * p->gsizey * (p->height + stretch) / imageH;
      if (p->scaley < p->scalex) p->scaley = p->scalex;
    }

    if (!bypass_splatter) {
      float splatter = base(G::Splatter);
      if (splatter > 0 && std::isfinite(splatter)) {
        float dx, dy;
        // Squared in double: in float a large radius would overflow and never accept an offset.
        const double limit = static_cast<double>(splatter) * splatter;
        // Rejection sampling: points of the square are drawn until one lies strictly inside the
        // circle (about 79% of draws), so offsets are uniform over the disc.
        do {
          dx = Rnd(-splatter, splatter);
          dy = Rnd(-splatter, splatter);
        } while (static_cast<double>(dx) * dx + static_cast<double>(dy) * dy >= limit);
        px += dx;
        py += dy;
      }
    }
    p->setx(px);
    p->sety(py);
    // MiniUpdate works out the world position that the emission aiming below reads.
    p->MiniUpdate();

    if (traversing) {
      p->directionlocked = 1;
      p->direction = 90;
    } else {
      if (!bypass_speed || angletype == 0) {
        float e = current_emissionangle + Rnd(-range, range);
        if (fx.class_ != 0) {
          // Type 3 alternates between 0 and 1 per particle. Type 0 aims from the particle towards
          // the emitter, 1 away from it, and 2 keeps the given angle; points are never aimed.
          int type = fx.emissiontype;
          if (type == 3) {
            type = diralternater ? 1 : 0;
            diralternater = !diralternater;
          }
          if (type == 0) {
            e += p->relative ? GetDirection(p->x, p->y, 0, 0) : GetDirection(p->wx, p->wy, wx, wy);
          } else if (type == 1) {
            e += p->relative ? GetDirection(0, 0, p->x, p->y) : GetDirection(wx, wy, p->wx, p->wy);
          }
        }
        p->emissionangle = e;
      }
      if (!bypass_directionvariation) {
        p->directionvariaion = current_directionvariation;
        // The spread is the variation scaled by the first value of its over-life graph, drawn on
        // both sides.
        float j = p->directionvariaion * first(G::DirectionVariationOT);
        p->direction = p->emissionangle + first(G::Direction) + Rnd(-j, j);
      } else {
        p->direction = p->emissionangle + first(G::Direction);
      }
    }

    if (!bypass_spin) p->spinvariation = current_spin + Rnd(-current_spinvariation, current_spinvariation);

    if (!bypass_weight) {
      p->weight = first(G::Weight);
      p->weightvariation = Rnd(-current_weightvariation, current_weightvariation);
      p->baseweight = (current_weight + p->weightvariation) * fx.currentweight;
    }

    const float offset = static_cast<float>(angleoffset);
    if (!lockedangle) {
      // Type 0 follows the direction (or the effect's angle when traversing), 1 is random between
      // 0 and the offset, and 2 is the offset alone.
      switch (angletype) {
        case 0:
          p->angle = offset + (fx.traverseedge ? fx.angle : p->direction);
          break;
        case 1:
          p->angle = Rnd(offset, 0);
          break;
        case 2:
          p->angle = offset;
          break;
        default:
          break;
      }
    } else if (!bypass_weight && !bypass_speed && !fx.bypass_weight) {
      float sn = sinDeg(p->direction);
      float cs = cosDeg(p->direction);
      p->speedvec = {sn, cs};
      p->angle = GetDirection(0, 0, sn, -cs);
    } else {
      p->angle = fx.traverseedge ? offset + fx.angle : offset + p->direction + angle;
    }

    if (!randomcolor) {
      p->red = truncateToIntSafe(first(G::R));
      p->green = truncateToIntSafe(first(G::G));
      p->blue = truncateToIntSafe(first(G::B));
    } else if (mode == 1) {
      // One random moment of the particle's own life.
      int at = truncateToIntSafe(Rnd(static_cast<float>(p->lifetime), 0));
      p->red = truncateToIntSafe(randomise(G::R, *p, at));
      p->green = truncateToIntSafe(randomise(G::G, *p, at));
      p->blue = truncateToIntSafe(randomise(G::B, *p, at));
    } else {
      const tlEmitter& self = *this;
      // One random table index is shared by the three channels, so the colour is one the graphs
      // hold at a single moment.
      int i = truncateToIntSafe(Rnd(static_cast<float>(self.graph(G::R).lastIndex()), 0));
      p->red = truncateToIntSafe(self.graph(G::R).get(i));
      p->green = truncateToIntSafe(self.graph(G::G).get(i));
      p->blue = truncateToIntSafe(self.graph(G::B).get(i));
    }

    p->alpha = get(G::Alpha, p->age, static_cast<float>(p->lifetime)) * fx.currentalpha;
    p->blendmode = blendmode;
    p->animating = animate;
    p->animateonce = once;
    p->framerate = first(G::FrameRate);
    p->currentframe = randomstartframe && image ? Rnd(static_cast<float>(image->frames), 0) : static_cast<float>(frame);

    for (auto& sub : effects) {
      // Each sub-effect template is copied onto the particle; a copy that comes back empty is
      // skipped.
      std::shared_ptr<tlEffect> copy = mode == 0 ? CopySubEffect(*sub, pm, 0) : CopyEffect(sub, pm, 0);
      if (!copy) continue;
      copy->parentEmitter = this;
      p->addSubEffect(std::move(copy));
    }
    fx.tlParticlesCreated = 1;
    addParticle(*p);

    // Only non-relative particles get a matrix of their own angle turned with the effect's.
    if (!p->relative) p->matrix = tlMatrix2::rotation(p->angle).transform(fx.matrix);
    p->relativeangle = fx.relativeangle + p->angle;
    p->UpdateEntityRadius();
    p->UpdateBoundingBox();
    p->Capture();
  }
  // The spawned particles leave the counter, and the fraction carries into the next update.
  counter -= static_cast<float>(count);
}

}  // namespace particles
