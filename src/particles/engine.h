#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "particles/anim_image.h"
#include "particles/graph_families.h"
#include "particles/vector2.h"

// The particle effects engine: a tree of entities (effects own their emitters, emitters drive the
// particles they spawned, particles own the sub-effects spawned with them), attribute graphs compiled into
// lookup tables, and managers that own a fixed pool of particles and run and draw effects in nine layers.
//
// Ownership: a manager owns its particle pool and holds the effects it runs (shared); effects own their
// emitters, emitters their sub-effect templates, particles their sub-effect copies. Parent, root, emitter
// and manager links are non-owning and are cleared when the owner ends. Children may leave a list while it
// is iterated. `destroy`, `hardkill` and `softkill` are safe on an effect that has already ended.
namespace particles {

// Module update settings: updates per second, ms per update and the divisor for per-second values.
inline float particleUpdateFrequency = 30;
inline float particleUpdateTime = 1000.0f / 30;
inline float particleStepRate = 30;
void SetUpdateFrequency(float hertz);

class tlParticleManager;
class tlEffect;
class tlEmitter;
class tlParticle;

namespace detail {
// Destroys every entity of an owning child list after emptying it (a child may reach back into the
// list while it goes).
template <class Child>
void destroyChildren(std::vector<std::shared_ptr<Child>>& list) {
  std::vector<std::shared_ptr<Child>> children;
  children.swap(list);
  for (auto& child : children) {
    child->parent = nullptr;
    child->destroy();
  }
}

// Updates every entity of an owning child list, each held while it runs: a child may leave the list
// during its own update. Kept out of line so that a caller's test for an empty list stays cheap.
template <class Child>
[[gnu::noinline]] void updateEach(std::vector<std::shared_ptr<Child>>& list) {
  for (std::size_t i = 0; i < list.size();) {
    std::shared_ptr<Child> child = list[i];
    child->update();
    if (i < list.size() && list[i] == child) ++i;
  }
}
}  // namespace detail

class tlEntity {
 public:
  virtual ~tlEntity() = default;

  float x = 0, y = 0, oldx = 0, oldy = 0;
  float wx = 0, wy = 0, oldwx = 0, oldwy = 0;
  float z = 1, oldz = 1;
  int relative = 1;
  tlMatrix2 matrix;
  tlVector2 rotvec;
  tlVector2 speedvec;
  int red = 255, green = 255, blue = 255;
  float width = 0, height = 0;
  float weight = 0, gravity = 0, baseweight = 0, oldweight = 0;
  float scalex = 1, scaley = 1, sizex = 1, sizey = 1, oldscalex = 1, oldscaley = 1;
  float speed = 0, basespeed = 0;
  float UpdateSpeed = 1;
  float direction = 0;
  int directionlocked = 0;
  float angle = 0, oldangle = 0, relativeangle = 0, oldrelativeangle = 0;
  const TAnimImage* avatar = nullptr;  // shared with the library; kept alive by the emitter's image
  float framerate = 1, currentframe = 0, oldcurrentframe = 0;
  int animating = 0, animateonce = 0;
  int handlex = 0, handley = 0;
  int autocenter = 1;
  int oktorender = 1;
  float dob = 0, age = 0;
  float rptageA = 0, rptageC = 0;
  int acycles = 0, ccycles = 0;
  int dead = 0;
  int destroyed = 0;
  int lifetime = 0;
  int AABB_Calculate = 1;
  float Collision_xmin = 0, Collision_ymin = 0, Collision_xmax = 0, Collision_ymax = 0;
  float AABB_xmin = 0, AABB_ymin = 0, AABB_xmax = 0, AABB_ymax = 0;
  float AABB_MaxWidth = 0, AABB_MaxHeight = 0, AABB_MinWidth = 0, AABB_MinHeight = 0;
  int Radius_Calculate = 1;
  float Image_Radius = 0, Entity_Radius = 0, Image_Diameter = 0;
  tlEntity* parent = nullptr;
  tlEntity* rootparent = nullptr;
  int childcount = 0;
  int blendmode = 3;
  float alpha = 1;
  int runchildren = 0;
  float pixelspersecond = 0;
  // sin and cos of the direction they were last worked out for (motion reuses them while it holds).
  float trigDirection = 0, trigSin = 0, trigCos = 1;
  // sin and cos of the angle they were last worked out for (an effect's or emitter's angle seldom moves).
  float rotationAngle = 0, rotationSin = 0, rotationCos = 1;
  std::string name;

  // One fixed step: motion, gravity, world position through the parent, animation, box, radius, children.
  void Update();
  // Places a freshly spawned entity: matrix and world position only.
  void MiniUpdate();
  // tlMatrix2::rotation (angle), its sin and cos worked out again only when the angle has changed.
  tlMatrix2 rotationByAngle();
  virtual void UpdateChildren() {}
  void Capture();
  void UpdateBoundingBox();
  void UpdateParentBoundingBox();
  void UpdateEntityRadius();
  void UpdateRootParentEntityRadius();
  void UpdateParentEntityRadius();
  // Sets the links of a child being added: parent, radius flag, root, count.
  void attachChild(tlEntity& child);
  void AssignRootParent(tlEntity& entity);
  virtual bool hasChildren() const { return false; }
  virtual void KillChildren() {}
  virtual void destroy();

  virtual void SetZ(float value) { z = value; }
  void SetPosition(float px, float py) {
    x = px;
    y = py;
  }
  void Move(float dx, float dy) {
    x += dx;
    y += dy;
  }
  void Rotate(float degrees) { angle += degrees; }
  void Zoom(float dz) {
    z += dz;
    oldz = z;
  }
  void Decay(float ms) { age += ms; }
  void SetEntityColor(int r, int g, int b) {
    red = r;
    green = g;
    blue = b;
  }
  void SetEntityScale(float sx, float sy) {
    scalex = sx;
    scaley = sy;
  }
  void SetSprite(const TAnimImage* sprite);
  virtual void SetRadiusCalculate(int flag) { Radius_Calculate = flag; }
  void SetOKToRender(int flag) { oktorender = flag; }
  int HasBoundingBox() const { return AABB_Calculate != 0; }

  // The entity's children in order: an effect's emitters, an emitter's particles, a particle's
  // sub-effects.
  virtual std::vector<tlEntity*> GetChildren() const { return {}; }
  // Takes the child out of the children (an owner drops its hold on it) and clears its parent.
  virtual void RemoveChild(tlEntity&) {}
  // Destroys every child and empties the children (a particle goes back to its pool).
  virtual void ClearChildren() {}
  // Capture of this entity and of its whole subtree.
  void CaptureAll();
  // Draws the subtree's sprites at their world positions, blended by tween (0..1) between the last two
  // updates, without a camera. Entities whose drawing is switched off (SetOKToRender (0)) are skipped,
  // their children are not.
  void Render(float tween);
  // Debug outlines: the bounding box (green, alpha 0.1) and circles of the image and entity radii about
  // the world position (magenta, alpha 0.5).
  void DrawBoundingBox() const;
  void DrawImageBoundary() const;
  void DrawEntityBoundary() const;

  static float TweenValues(float oldValue, float newValue, float t) {
    return particles::TweenValues(oldValue, newValue, t);
  }

  // Plain accessors of single fields.
  int GetRed() const { return red; }
  void SetRed(int v) { red = v; }
  int GetGreen() const { return green; }
  void SetGreen(int v) { green = v; }
  int GetBlue() const { return blue; }
  void SetBlue(int v) { blue = v; }
  float GetEntityAlpha() const { return alpha; }
  void SetEntityAlpha(float v) { alpha = v; }
  float GetImageRadius() const { return Image_Radius; }
  float GetEntityRadius() const { return Entity_Radius; }
  virtual void SetX(float v) { x = v; }
  virtual void SetY(float v) { y = v; }
  float GetX() const { return x; }
  float GetY() const { return y; }
  void SetWX(float v) { wx = v; }
  void SetWY(float v) { wy = v; }
  float GetWX() const { return wx; }
  float GetWY() const { return wy; }
  void SetAutoCenter(int v) { autocenter = v; }
  void SetAngle(float v) { angle = v; }
  float GetAngle() const { return angle; }
  void SetBlendMode(int v) { blendmode = v; }
  int GetBlendMode() const { return blendmode; }
  void SetHandleX(int v) { handlex = v; }
  void SetHandleY(int v) { handley = v; }
  int GetHandleX() const { return handlex; }
  int GetHandleY() const { return handley; }
  void SetName(std::string v) { name = std::move(v); }
  const std::string& GetName() const { return name; }
  void SetRelative(int v) { relative = v; }
  int GetRelative() const { return relative; }
  void SetSpeed(float v) { speed = v; }
  float GetSpeed() const { return speed; }
  int GetRadiusCalculate() const { return Radius_Calculate; }
  void SetFrameRate(float v) { framerate = v; }
  float GetFrameRate() const { return framerate; }
  void SetAnimating(int v) { animating = v; }
  int GetAnimating() const { return animating; }
  void SetCurrentFrame(float v) { currentframe = v; }
  float GetCurrentFrame() const { return currentframe; }
  void SetAnimateOnce(int v) { animateonce = v; }
  const TAnimImage* GetSprite() const { return avatar; }
  tlEntity* GetParent() const { return parent; }
  void SetLifeTime(int v) { lifetime = v; }
  int GetLifeTime() const { return lifetime; }
  void SetAge(float v) { age = v; }
  float GetAge() const { return age; }
  void SetEntityDirection(float v) { direction = v; }
  float GetEntityDirection() const { return direction; }
  int GetOKToRender() const { return oktorender; }
  void CalculateBoundingBox(int v) { AABB_Calculate = v; }
  void SetUpdateSpeed(int v) { UpdateSpeed = static_cast<float>(v); }
  void GetEntityScale(float& sx, float& sy) const {
    sx = scalex;
    sy = scaley;
  }
};

// Aligned to cache lines: a particle then spans the fewest lines, all of which prefetchParticle asks
// for (the lists visit the pool out of order).
class alignas(64) tlParticle final : public tlEntity {
 public:
  tlEmitter* emitter = nullptr;
  float weightvariation = 0;
  float scalevariationx = 0, scalevariationy = 0;
  float gsizex = 0, gsizey = 0;
  float velvariation = 0, velseed = 0;
  float spinvariation = 0;
  float directionvariaion = 0;
  int timetracker = 0;
  float randomdirection = 0, randomspeed = 0;
  float emissionangle = 0;
  int releasesingleparticle = 0;
  tlParticleManager* PM = nullptr;
  int layer = 0;
  std::vector<std::shared_ptr<tlEffect>> effects;  // sub-effects carried by this particle (its children)

  // Links of the manager's pool and layer lists and of the emitter's particle list.
  tlParticle* poolPrev = nullptr;
  tlParticle* poolNext = nullptr;
  bool pooled = true;
  tlParticle* siblingPrev = nullptr;
  tlParticle* siblingNext = nullptr;

  // A particle placed at age 0 does not blend from where its pool slot was last used.
  void setx(float v) {
    oldx = age != 0 ? x : v;
    x = v;
  }
  void sety(float v) {
    oldy = age != 0 ? y : v;
    y = v;
  }
  void SetZ(float v) override {
    oldz = age != 0 ? z : v;
    z = v;
  }
  void SetX(float v) override { setx(v); }
  void SetY(float v) override { sety(v); }

  void update();
  void destroy() override;
  void reset();
  void UpdateChildren() override;
  bool hasChildren() const override { return !effects.empty(); }
  std::vector<tlEntity*> GetChildren() const override;
  void RemoveChild(tlEntity& child) override;
  void ClearChildren() override;
  void KillChildren() override;
  void addSubEffect(std::shared_ptr<tlEffect> effect);
  void removeSubEffect(const tlEffect* effect);
};

namespace detail {
// Asks for every cache line holding one of the first `size` bytes of an object ahead of their use.
inline void prefetchBytes(const void* object, std::size_t size) {
  if (object == nullptr || size == 0) return;
  const auto start = reinterpret_cast<std::uintptr_t>(object);
  for (std::uintptr_t line = start & ~std::uintptr_t{63}; line < start + size; line += 64) {
    __builtin_prefetch(reinterpret_cast<const void*>(line));
    asm volatile("" : : "r"(line));  // keeps the optimiser from dropping a loop that only prefetches
  }
}
}  // namespace detail

// Asks for every cache line of a particle ahead of its use (the lists visit the pool out of order).
inline void prefetchParticle(const tlParticle* p) { detail::prefetchBytes(p, sizeof(tlParticle)); }

class tlEmitter final : public tlEntity {
 public:
  tlEmitter();
  ~tlEmitter() override;

  float currentlife = 0;
  int uniform = 1;
  tlEffect* parentEffect = nullptr;
  std::shared_ptr<TAnimImage> image;
  int frame = 0;
  int handlecenter = 0;
  int angleoffset = 0;
  int lockedangle = 0;
  float gx = 0, gy = 0;
  float counter = 0;
  int angletype = 0;
  int anglerelative = 0;
  int useeffectemission = 0;
  int visible = 1;
  int singleparticle = 0;
  int startedspawning = 0;
  int randomcolor = 0;
  int zlayer = 0;
  int animate = 0;
  int randomstartframe = 0;
  int animationdirection = 1;
  int colorrepeat = 0;
  int alpharepeat = 0;
  int diralternater = 0;
  int oneshot = 0;
  int particlesrelative = 0;
  int tweenspawns = 0;
  std::vector<std::shared_ptr<tlEffect>> effects;  // sub-effects copied onto every spawned particle
  int once = 0;
  std::string path;
  int dying = 0;

  int bypass_weight = 0, bypass_speed = 0, bypass_spin = 0, bypass_directionvariation = 0, bypass_colour = 0;
  int b_red = 0, b_green = 0, b_blue = 0;
  int bypass_scalex = 0, bypass_scaley = 0, bypass_lifevariaton = 0, bypass_framerate = 0, bypass_stretch = 0,
      bypass_splatter = 0;
  float AABB_ParticleMaxWidth = 0, AABB_ParticleMaxHeight = 0, AABB_ParticleMinWidth = 0, AABB_ParticleMinHeight = 0;
  float current_lifevariation = 0, current_weight = 0, current_weightvariation = 0, current_speed = 0,
        current_speedvariation = 0, current_spin = 0, current_spinvariation = 0, current_directionvariation = 0,
        current_emissionangle = 0, current_emissionrange = 0, current_sizex = 0, current_sizey = 0,
        current_sizexvariation = 0, current_sizeyvariation = 0, current_framerate = 0;

  // The particles this emitter spawned that are alive, in spawn order.
  tlParticle* firstParticle = nullptr;
  tlParticle* lastParticle = nullptr;
  // Last: an update reads few of them.
  GraphSet<kEmitterGraphCount> graphs;

  Graph& graph(EmitterGraph g) { return graphs[static_cast<std::size_t>(g)]; }
  const Graph& graph(EmitterGraph g) const { return graphs[static_cast<std::size_t>(g)]; }
  tlAttributeNode& add(EmitterGraph g, float frame, float value) { return graph(g).add(frame, value); }
  // Base graphs by table index, over-life graphs by a particle's age and lifetime.
  float get(EmitterGraph g, int index) const { return graph(g).get(index); }
  float get(EmitterGraph g, float age, float lifetime) const { return graph(g).getOverLife(age, lifetime); }
  float interpolate(EmitterGraph g, int frame) const;
  float interpolate(EmitterGraph g, int age, float lifetime) const;
  // A colour graph read at an age of the particle's own life (random colour under direct evaluation).
  float randomise(EmitterGraph g, const tlParticle& p, int age) const;

  void compile_all();
  void Compile_Quick();
  void Analyse_Emitter();
  void ResetByPassers();
  float getlongestlife() const;

  void setimage(std::shared_ptr<TAnimImage> shape);
  void addeffect(std::shared_ptr<tlEffect> effect) { effects.push_back(std::move(effect)); }
  void setparentEffect(tlEffect* effect) { parentEffect = effect; }
  tlEffect* getparentEffect() const { return parentEffect; }
  const std::shared_ptr<TAnimImage>& getimage() const { return image; }
  const std::string& getpath() const { return path; }
  void setvisible(int v) { visible = v; }
  int getvisible() const { return visible; }
  void setframe(int v) { frame = v; }
  int getframe() const { return frame; }
  void setangleoffset(int v) { angleoffset = v; }
  int getangleoffset() const { return angleoffset; }
  void setuniform(int v) { uniform = v; }
  int getuniform() const { return uniform; }
  void setangletype(int v) { angletype = v; }
  int getangletype() const { return angletype; }
  void setuseeffectemission(int v) { useeffectemission = v; }
  int getuseeffectemission() const { return useeffectemission; }
  void setsingleparticle(int v) { singleparticle = v; }
  int getsingleparticle() const { return singleparticle; }
  void setrandomcolor(int v) { randomcolor = v; }
  int getrandomcolor() const { return randomcolor; }
  void setzlayer(int v) { zlayer = v; }
  int getzlayer() const { return zlayer; }
  void setanimate(int v) { animate = v; }
  int getanimate() const { return animate; }
  void setrandomstartframe(int v) { randomstartframe = v; }
  int getrandomstartframe() const { return randomstartframe; }
  void setanimationdirection(int v) { animationdirection = v; }
  int getanimationdirection() const { return animationdirection; }
  void setcolorrepeat(int v) { colorrepeat = v; }
  int getcolorrepeat() const { return colorrepeat; }
  void setalpharepeat(int v) { alpharepeat = v; }
  int getalpharepeat() const { return alpharepeat; }
  void setoneshot(int v) { oneshot = v; }
  int getoneshot() const { return oneshot; }
  void sethandlecenter(int v) { handlecenter = v; }
  int gethandlecenter() const { return handlecenter; }
  void setParticlesrelative(int v) { particlesrelative = v; }
  int getParticlesrelative() const { return particlesrelative; }
  void settweenspawns(int v) { tweenspawns = v; }
  int gettweenspawns() const { return tweenspawns; }
  void setlockangle(int v) { lockedangle = v; }
  int getlockangle() const { return lockedangle; }
  void setanglerelative(int v) { anglerelative = v; }
  int getanglerelative() const { return anglerelative; }
  void setonce(int v) { once = v; }
  int getonce() const { return once; }
  // Sorts the node lists by frame, ascending (stable); the base and over-life weight, weight variation,
  // the three direction graphs and splatter keep their order.
  void sortall();
  // Draws the emitter's current frame of its image stretched to w x h with its top-left at (x, y),
  // opaque and untinted. Nothing without an image.
  void drawcurrentframe(float x, float y, float w, float h) const;
  void showall();
  void hideall();
  void ChangeDob(float time);
  void SetRadiusCalculate(int flag) override;
  void nextframe();
  void previousframe();

  void update();
  void UpdateChildren() override;
  void updatespawns(tlParticle* given);
  void controlparticle(tlParticle& p);
  // controlparticle for the emitter's own update, which has refreshed the table views and step values.
  void controlParticleInUpdate(tlParticle& p);
  bool hasChildren() const override { return firstParticle != nullptr; }
  std::vector<tlEntity*> GetChildren() const override;
  void RemoveChild(tlEntity& child) override;
  void ClearChildren() override;
  void KillChildren() override;
  void destroy() override;
  void addParticle(tlParticle& p);
  void removeParticle(tlParticle& p);
  // Asks for the memory the next refresh of the table views reads and writes.
  void prefetchTableViews() const;

 private:
  // Flat views of the over-life tables (the others stay empty), refreshed at each update that has
  // particles to control so the per-particle reads are one step.
  struct TableView {
    const float* data = nullptr;
    int last = 0;
    float life = 0;
    float lastAsFloat = 0;  // last, converted once per update
  };
  // Refreshes the views and the values below, all fixed for the particles of one update.
  void refreshTableViews();
  // Views from the first over-life graph on (the emitter stays small: a shuffle makes thousands).
  static constexpr std::size_t kFirstViewed = static_cast<std::size_t>(EmitterGraph::Alpha);
  std::array<TableView, kEmitterGraphCount - kFirstViewed> views_{};
  struct StepValues {
    bool direct = false;           // update mode 1
    float imageW = 0, imageH = 0;  // 0 without an image
    float globalVelocity = 0;      // of the effect's age (read only without bypass_speed)
  };
  StepValues step_;
};

class tlEffect final : public tlEntity {
 public:
  tlEffect();
  ~tlEffect() override;

  std::unique_ptr<std::map<std::string, tlEntity*>> directory;
  int class_ = 0;      // spawn shape: 0 point, 1 area, 2 line, 3 ellipse
  int tableIndex = 0;  // age / lookupFrequency: the index into the 30 ms tables
  int handlecenter = 0;
  std::string path;
  int complete = 0;
  int lockaspect = 1;
  int tlParticlesCreated = 0;
  float gx = 0, gy = 0;
  int mgx = 0, mgy = 0;
  int emitatpoints = 0;
  int emissiontype = 0;
  int effectlength = 0;
  tlEmitter* parentEmitter = nullptr;
  int spawnage = 0;
  int index = 0;
  int particlecount = 0;
  int idletime = 0;
  int traverseedge = 0;
  int endbehaviour = 0;
  int distancesetbylife = 0;
  int reversespawn = 0;
  int spawndirection = 1;
  int dying = 0;
  int allowspawning = 1;
  float ellipsearc = 360;
  int ellipseoffset = 0;
  tlParticleManager* PM = nullptr;
  int frames = 32, animwidth = 128, animheight = 128, looped = 0, animx = 0, animy = 0, seed = 0;
  float zoom = 1;
  int frameoffset = 0;
  float currentlife = 0, currentamount = 0, currentsizex = 0, currentsizey = 0, currentvelocity = 0, currentspin = 0,
        currentweight = 0, currentwidth = 0, currentheight = 0, currentalpha = 0, currentemissionangle = 0,
        currentemissionrange = 0, currentstretch = 0, currentglobalz = 0;
  int OverrideSize = 0, OverrideEmissionAngle = 0, OverrideEmissionRange = 0, OverrideAngle = 0, OverrideLife = 0,
      OverrideAmount = 0, OverrideVelocity = 0, OverrideSpin = 0, OverrideSizex = 0, OverrideSizey = 0,
      OverrideWeight = 0, OverrideAlpha = 0, OverrideStretch = 0, OverrideGlobalz = 0;
  int bypass_weight = 0;
  std::vector<std::shared_ptr<tlEmitter>> emitters;  // the effect's children
  GraphSet<kEffectGraphCount> graphs;

  Graph& graph(EffectGraph g) { return graphs[static_cast<std::size_t>(g)]; }
  const Graph& graph(EffectGraph g) const { return graphs[static_cast<std::size_t>(g)]; }
  tlAttributeNode& add(EffectGraph g, float frame, float value) { return graph(g).add(frame, value); }
  float get(EffectGraph g, int index) const { return graph(g).get(index); }
  float interpolate(EffectGraph g, int frame) const;

  void compile_all();
  void compile_quick();
  // Sorts the effect's own graph node lists by frame, ascending (stable).
  void sortall();
  // Gives every emitter the shape of the list named like its current image, ignoring case; none when
  // the list has no such shape.
  void assignshapes(const std::vector<std::shared_ptr<TAnimImage>>& shapes);
  // Binds the effect to the manager that runs it and lends it particles.
  void assignParticleManager(tlParticleManager* manager);
  void setparticlemanager(tlParticleManager* manager) { assignParticleManager(manager); }
  void setspawndirection() { spawndirection = reversespawn ? -1 : 1; }
  void SetEllipseArc(float degrees);
  int GetEllipseArc() const;
  int emittercount() const { return static_cast<int>(emitters.size()); }

  // Stored settings, read back as they were set (the animation properties drive nothing).
  void setclass(int v) { class_ = v; }
  int getclass() const { return class_; }
  void setlockaspect(int v) { lockaspect = v; }
  int getlockaspect() const { return lockaspect; }
  const std::string& getpath() const { return path; }
  void setmgx(int v) { mgx = v; }
  int getmgx() const { return mgx; }
  void setmgy(int v) { mgy = v; }
  int getmgy() const { return mgy; }
  void setemitatpoints(int v) { emitatpoints = v; }
  int getemitatpoints() const { return emitatpoints; }
  void setemissiontype(int v) { emissiontype = v; }
  int getemissiontype() const { return emissiontype; }
  void setEffectlength(int v) { effectlength = v; }
  int getEffectlength() const { return effectlength; }
  void setparentEmitter(tlEmitter* v) { parentEmitter = v; }
  tlEmitter* getparentEmitter() const { return parentEmitter; }
  void setframes(int v) { frames = v; }
  int getframes() const { return frames; }
  void setanimwidth(int v) { animwidth = v; }
  int getanimwidth() const { return animwidth; }
  void setanimheight(int v) { animheight = v; }
  int getanimheight() const { return animheight; }
  void setlooped(int v) { looped = v; }
  int getlooped() const { return looped; }
  void setanimx(int v) { animx = v; }
  int getanimx() const { return animx; }
  void setanimy(int v) { animy = v; }
  int getanimy() const { return animy; }
  void setseed(int v) { seed = v; }
  int getseed() const { return seed; }
  void setzoom(float v) { zoom = v; }
  float getzoom() const { return zoom; }
  void setframeoffset(int v) { frameoffset = v; }
  int getframeoffset() const { return frameoffset; }
  void settraverseedge(int v) { traverseedge = v; }
  int gettraverseedge() const { return traverseedge; }
  void setendbehaviour(int v) { endbehaviour = v; }
  int getendbehaviour() const { return endbehaviour; }
  void setdistancesetbylife(int v) { distancesetbylife = v; }
  int getdistancesetbylife() const { return distancesetbylife; }
  void sethandlecenter(int v) { handlecenter = v; }
  int gethandlecenter() const { return handlecenter; }
  void setreversespawn(int v) { reversespawn = v; }
  int getreversespawn() const { return reversespawn; }
  void setname(std::string v) { SetName(std::move(v)); }
  void sethandlex(int v) { handlex = v; }
  void sethandley(int v) { handley = v; }
  int gethandlex() const { return handlex; }
  int gethandley() const { return handley; }
  tlEntity* getparent() const { return parent; }
  void showall();
  void hideall();
  void showone(tlEmitter* emitter);
  void addEmitter(std::shared_ptr<tlEmitter> emitter);
  void removeEmitter(const tlEmitter* emitter);

  // Overrides: each stores the value and takes the property out of graph control for good.
  void SetAreaSize(float w, float h) {
    currentwidth = w;
    currentheight = h;
    OverrideSize = 1;
  }
  void SetLineLength(float length) {
    currentwidth = length;
    OverrideSize = 1;
  }
  void SetEmissionAngle(float degrees) {
    currentemissionangle = degrees;
    OverrideEmissionAngle = 1;
  }
  void SetEffectAngle(float degrees) {
    angle = degrees;
    OverrideAngle = 1;
  }
  void SetLife(float v) {
    currentlife = v;
    OverrideLife = 1;
  }
  void SetAmount(float v) {
    currentamount = v;
    OverrideAmount = 1;
  }
  void SetVelocity(float v) {
    currentvelocity = v;
    OverrideVelocity = 1;
  }
  void SetSpin(float v) {
    currentspin = v;
    OverrideSpin = 1;
  }
  void SetWeight(float v) {
    currentweight = v;
    OverrideWeight = 1;
  }
  void SetEffectParticleSize(float sx, float sy) {
    currentsizex = sx;
    currentsizey = sy;
    OverrideSizex = 1;
    OverrideSizey = 1;
  }
  void SetSizex(float v) {
    currentsizex = v;
    OverrideSizex = 1;
  }
  void SetSizey(float v) {
    currentsizey = v;
    OverrideSizey = 1;
  }
  void SetEffectAlpha(float v) {
    currentalpha = v;
    OverrideAlpha = 1;
  }
  void SetEffectEmissionRange(float degrees) {
    currentemissionrange = degrees;
    OverrideEmissionRange = 1;
  }
  void SetStretch(float v) {
    currentstretch = v;
    OverrideStretch = 1;
  }
  // Also reached by the entity update of a relative sub-effect, which thereby freezes its global zoom
  // graph after its first update (kept as the effect format expects).
  void SetZ(float v) override {
    z = v;
    OverrideGlobalz = 1;
  }

  void update();
  void UpdateChildren() override;
  bool hasChildren() const override { return !emitters.empty(); }
  std::vector<tlEntity*> GetChildren() const override;
  void RemoveChild(tlEntity& child) override;
  void ClearChildren() override;
  void KillChildren() override;
  // Stops spawning; the effect ends once its particles have finished.
  void softkill() { dying = 1; }
  // Destroys the effect at once and takes it out of its manager. Safe to call again.
  void hardkill();
  void destroy() override;
  int HasParticles() const;
  int getParticlecount();
  void ChangeDob(float time);

  // The directory of a library effect (or a copy made with the directory flag).
  void AddEffect(tlEffect& effect);
  void AddEmitter(tlEmitter& emitter);
  tlEffect* GetEffect(std::string_view path) const;
  tlEmitter* GetEmitter(std::string_view path) const;

 private:
  std::weak_ptr<void> managerAlive_;
  friend class tlParticleManager;
};

// What one particle draw asks of the drawing layer.
struct SpriteDraw {
  const TAnimImage* sheet = nullptr;
  int frame = 0;
  float x = 0, y = 0;
  float handleX = 0, handleY = 0;
  float rotation = 0;
  float scaleX = 1, scaleY = 1;
  int red = 255, green = 255, blue = 255;
  float alpha = 1;
  int blendMode = 3;
};

// A filled debug shape, drawn unscaled and unrotated: a box, or the ellipse inside the box.
struct ShapeDraw {
  enum class Kind { Box, Ellipse };
  Kind kind = Kind::Box;
  float x = 0, y = 0, width = 0, height = 0;
  int red = 255, green = 255, blue = 255;
  float alpha = 1;
};

// The drawing layer the managers draw through. The default draws on the platform display; tests install
// a recording one.
class ParticleCanvas {
 public:
  virtual ~ParticleCanvas() = default;
  virtual void saveState() {}
  virtual void restoreState() {}
  virtual void drawSprite(const SpriteDraw& draw) = 0;
  // Debug outlines; a canvas that has no use for them may leave them out.
  virtual void drawShape(const ShapeDraw&) {}
};
ParticleCanvas& particleCanvas();
// nullptr restores the display canvas.
void setParticleCanvas(ParticleCanvas* canvas);

class tlParticleManager {
 public:
  // Create: a pool of particleCount particles made once; none is allocated during play.
  explicit tlParticleManager(int particleCount);
  ~tlParticleManager();
  tlParticleManager(const tlParticleManager&) = delete;
  tlParticleManager& operator=(const tlParticleManager&) = delete;

  float Origin_X = 0, Origin_Y = 0, Origin_Z = 1;
  float Old_Origin_X = 0, Old_Origin_Y = 0, Old_Origin_Z = 1;
  float angle = 0, oldangle = 0;
  tlMatrix2 matrix;
  float vp_w = 0, vp_h = 0, vp_x = 0, vp_y = 0;
  float center_x = 0, center_y = 0;
  float angletweened = 0;
  float camtx = 0, camty = 0, camtz = 0;
  int spawningallowed = 1;
  int paused = 0;
  float CURRENT_TIME = 0;
  int idletimelimit = 100;
  int updatemode = 0;

  // A particle from the pool moved to the end of the layer's list, or nullptr when the pool is empty.
  tlParticle* GrabParticle(int layer);
  // Returns a particle to the pool; releasing one that is already pooled does nothing.
  void ReleaseParticle(tlParticle& particle);
  void Update();
  // Draws every particle in layers 0 to 8. alphaMultiplier scales every particle's alpha (a screen fader).
  void DrawParticles(float tween = 1, float alphaMultiplier = 1);
  void SetOrigin(float x, float y, float z = 1);
  void SetOrigin_X(float v) {
    Old_Origin_X = Origin_X;
    Origin_X = v;
  }
  void SetOrigin_Y(float v) {
    Old_Origin_Y = Origin_Y;
    Origin_Y = v;
  }
  void SetOrigin_Z(float v) {
    Old_Origin_Z = Origin_Z;
    Origin_Z = v;
  }
  float GetOrigin_X() const { return Origin_X; }
  float GetOrigin_Y() const { return Origin_Y; }
  float GetOrigin_Z() const { return Origin_Z; }
  void SetAngle(float degrees) {
    oldangle = angle;
    angle = degrees;
  }
  void SetUpdateMode(int mode) { updatemode = mode; }
  int GetUpdateMode() const { return updatemode; }
  void SetScreenSize(float w, float h) {
    vp_w = w;
    vp_h = h;
    center_x = w / 2;
    center_y = h / 2;
  }
  void SetScreenPosition(float x, float y) {
    vp_x = x;
    vp_y = y;
  }
  void SetIdleTimeLimit(int updates) { idletimelimit = updates; }
  // Debug drawing: the bounding box of every running effect.
  void DrawBoundingBoxes() const;
  static float TweenValues(float oldValue, float newValue, float t) {
    return particles::TweenValues(oldValue, newValue, t);
  }
  int GetParticlesInUse() const { return inusecount_; }
  int GetParticlesUnUsed() const { return unusedcount_; }
  // Runs the effect forward by steps updates so it shows already under way; the clock ends where it was.
  void AddPreLoadedEffect(const std::shared_ptr<tlEffect>& effect, int steps);
  // Adding nothing does nothing.
  void addeffect(const std::shared_ptr<tlEffect>& effect);
  void removeeffect(const tlEffect* effect);
  void ClearInUse();
  void ClearAll();
  void destroy();
  void ReleaseParticles();
  void Togglepause() { paused = !paused; }
  const std::vector<std::shared_ptr<tlEffect>>& effects() const { return effects_; }
  // First particle of a layer's in-use list (follow poolNext).
  const tlParticle* firstInUse(int layer) const { return inUse_[static_cast<std::size_t>(layer)].head; }
  std::weak_ptr<void> aliveToken() const { return alive_; }

 private:
  struct List {
    tlParticle* head = nullptr;
    tlParticle* tail = nullptr;
    void append(tlParticle& p);
    void remove(tlParticle& p);
  };
  std::unique_ptr<tlParticle[]> pool_;
  int poolSize_ = 0;
  List unused_;
  std::array<List, 9> inUse_;
  int unusedcount_ = 0;
  int inusecount_ = 0;
  std::vector<std::shared_ptr<tlEffect>> effects_;
  std::shared_ptr<int> alive_;
};

// Uniform random value between the two bounds, in either order, from the game's generator.
float Rnd(float a, float b);

}  // namespace particles
