#pragma once
#include <cstdint>
#include <vector>

#include "art/canvas.h"
#include "art/shapes.h"
#include "art/effects.h"

// What the scene characters' two drawing files share: a character's description, the points of
// its figure, and the faces, beards and hair (scene_faces.cpp) that the figures (scene_people.cpp)
// are finished with. Every character is drawn on a 256 x 512 canvas, feet at the bottom centre.
namespace pack::people {

using art::Canvas;
using art::Color;
using art::Mask;
using art::Paint;
using art::Point;
using art::rgb;

constexpr int kW = 256, kH = 512;
constexpr float kCx = 128;
constexpr float kHemY = 490;
constexpr float kGround = 496;
constexpr Color kLine = rgb(0x1E120A);
constexpr Color kLip = rgb(0x8A3A2E);

enum class Hair { Bald, Short, Long, Bun };
enum class Hat { None, Wizard, Crown };
enum class Beard { None, Long, Short, Moustache };
enum class Brows { Kind, Worried, Stern, Bright };
enum class Prop { None, Staff, Spear, Lantern, Book, Keys };
enum class Kind { Living, Ghost, Flame };
// The cut of a living character's clothes: a robe or gown to the floor, a coat to the knees over
// hose, a tunic over trousers and boots, or a dress with a fitted bodice and a flared skirt.
enum class Garment { Robe, Gown, Coat, Tunic, Dress };
// Where one arm is: hanging, gripping a pole, cradling a book, hands clasped on the belly, fist on
// the hip, spread or drifting out, or the speaking gestures (a raised palm, an offering hand, a shaken
// fist, a pointing finger, a lantern lifted, both arms flung up, a beckoning reach), or on a cane.
enum class Gesture { Hang, Pole, Cradle, Clasp, Hip, Spread, Drift, Cane };

// A face of its own: the eyes' shape and look, the nose, the mouth, the jaw, and the marks of age.
enum class Look { Plain, Lashed, Hollow, Ember, Beaming };  // Beaming: shut in a smile
enum class Nose { Button, Snub, Long, Bulb, Broken, Faint, Ember };
// Laugh: open wide, the tongue showing; Gasp: a small round O; Wry: a smile drawn to one side.
enum class Mouth { Smile, Fret, Grim, Sorrow, Gentle, Bright, Blaze, Laugh, Gasp, Wry };
enum class Jaw { Oval, Square, Jowly, Heart, Gaunt };
struct Face {
  Look look = Look::Plain;
  Nose nose = Nose::Button;
  Mouth mouth = Mouth::Smile;
  Jaw jaw = Jaw::Oval;
  float eyeGap = 12, eyeW = 7, eyeH = 5, iris = 4;  // centre to each eye, the eye's half sizes
  float tilt = 0;                                   // outer corners raised (negative: drooping)
  float lowerLid = 0.9f;                            // the lower lid's curve; a smile pushes it up
  float droop = 0;                                  // how far a heavy upper lid covers the eye
  float lidLine = 2;
  float glance = 0;  // irises turned toward the viewer's right
  float browW = 3.4f, arch = 0, browLift = 0;
  float quirk = 0;  // the brow on the viewer's right raised further
  bool bushy = false;
  Color browColour{};  // the hair's own when clear
  float mouthW = 8, mouthY = 26;
  float age = 0;  // 0 young to 1 old: lines on the brow and round the eyes and mouth
  float blush = 0.3f, ruddy = 0;
  Color lips{};
  bool freckles = false, scar = false;
};

struct Person {
  float crown;  // top of the head
  float headW, headH;
  float shoulderW = 0, waistW = 0, hemW = 0;
  Color skin{}, hair{}, eyes{}, robe{}, trim{}, under{};
  Hair hairStyle = Hair::Short;
  Hat hat = Hat::None;
  Beard beard = Beard::None;
  Brows brows = Brows::Kind;
  Prop prop = Prop::None;
  bool apron = false;
  bool armour = false;
  bool cloak = false;  // a fur-collared cape to the thighs
  bool shawl = false;
  Kind kind = Kind::Living;
  Garment garment = Garment::Robe;
  float torso = 118;   // shoulders to waist
  float hemY = kHemY;  // the garment's lower edge; legs show below a short one
  float belly = 0;     // a paunch's extra half width at the waist
  float stoop = 0;     // how far the head sinks between hunched shoulders
  float armW = 28;     // sleeve width
  Color legs = rgb(0x3A2A20);
  bool mantle = false;  // a long cloak behind, sweeping out to one side
  // The arm that carries the prop and the other.
  Gesture propRest = Gesture::Hang, freeRest = Gesture::Hang;
  Face face{};
};

inline Mask blank() { return Mask(kW, kH); }

inline Paint skinPaint(Color skin, float cx, float cy, float r) {
  return art::radialGradient(cx - r * 0.3f, cy - r * 0.35f, r * 1.5f,
                             {{0, skin.scaled(1.08f)}, {0.7f, skin}, {1, skin.scaled(0.8f)}});
}

struct Frame {
  float headCY, chinY, shY, waistY;
};

// The head's outline by the face's jaw.
Mask headShape(const Person& p, const Frame& f);
// A lock of hair along a curve, full at its root and tapering to a point.
void addLock(Mask& m, Point a, Point ctrl, Point b, float width);
// Hair filled soft at its edge (by `soft` pixels), with dark and light strands running toward
// `toward` over the rows from `top` to `bottom`.
void fillHair(Canvas& c, const Mask& shape, Color hair, Color light, Point toward, int strands, std::uint32_t seed,
              float top, float bottom, float soft = 1.2f);
// A trimmed beard along the jaw, soft at its edges, tapering under the chin.
void drawShortBeard(Canvas& c, const Person& p, const Frame& f);
// The face on a bare head: cheeks, eyes, brows, nose, mouth, a moustache, the marks of age.
void drawFace(Canvas& c, const Person& p, const Frame& f);
// A portrait's head from the front, on a 256 x 512 canvas at the character's place: the neck, the
// head with its face, beard and hair (a hat is left to the portrait), or with `behind` only the long
// hair that falls behind the shoulders.
Canvas portraitHead(const Person& p, bool behind);
// The character's frame: where its head, chin, shoulders and waist are.
Frame frameOf(const Person& p);

}  // namespace pack::people
