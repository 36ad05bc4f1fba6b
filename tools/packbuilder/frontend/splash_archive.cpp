// The optional splash archive beside the executable: a plain zip of 1024 x 768 JPEG pictures
// "splash1.jpg", "splash2.jpg", ..., shown before the maker's logo at start-up.
#include "art/codecs.h"
#include "art/style.h"
#include "frontend/frontend.h"
#include "frontend/landscape.h"

namespace pack {

namespace {

using namespace art;

constexpr int kSplashWidth = 1024, kSplashHeight = 768;

// An open storybook on a dark wooden lectern: the left page shows the isles at dusk through a
// gold-framed arch, the right page carries the title in gold and an inked line of story.
Canvas storybookSplash() {
  const int w = kSplashWidth, h = kSplashHeight;
  Canvas c(w, h);
  Mask all(w, h, 1);
  paintWood(c, all, 311);
  vignette(c, 0.6f, 0.4f);

  // The two pages, with a shadowed gutter between them.
  const float top = 84, bottom = h - 84.0f, left = 64, right = w - 64.0f, gutter = w / 2.0f;
  Mask pages(w, h);
  addRoundRect(pages, left, top, right - left, bottom - top, 10);
  dropShadow(c, pages, 0, 10, 22, 0.7f);
  Canvas paper(w, h);
  paintParchment(paper, pages, 57);
  c.draw(paper, 0, 0);
  Mask fold(w, h);
  addRect(fold, gutter - 26, top, 52, bottom - top);
  c.fill(blurred(fold, 18),
         linearGradient(gutter - 30, 0, gutter + 30, 0,
                        {{0, rgb(0x000000, 0)}, {0.5f, rgb(0x3A2410, 0.55f)}, {1, rgb(0x000000, 0)}}));
  Mask rim(w, h);
  addRoundRect(rim, left, top, right - left, bottom - top, 10);
  paintGold(c, subtracted(rim, shrunk(rim, 5)), top, bottom);

  // Left page: the isles at dusk through an arched window with a gold frame and a jewel keystone.
  const float ax = 128, ay = 150, aw = gutter - 64 - ax, ah = bottom - 70 - ay;
  LandscapeStyle style = sceneStyle();
  style.seed = 9;
  style.sea = true;
  style.castleX = 0.62f;
  Canvas scene = drawLandscape(static_cast<int>(aw), static_cast<int>(ah), style);
  Mask arch(w, h);
  addRect(arch, ax, ay + aw / 2, aw, ah - aw / 2);
  addEllipse(arch, ax + aw / 2, ay + aw / 2, aw / 2, aw / 2);
  Canvas window(w, h);
  window.draw(scene, static_cast<int>(ax), static_cast<int>(ay));
  window.clipTo(arch);
  c.draw(window, 0, 0);
  Mask frame = subtracted(grown(arch, 9), arch);
  dropShadow(c, frame, 2, 3, 4, 0.5f);
  paintGold(c, frame, ay - 9, ay + ah + 9);
  paintJewel(c, ax + aw / 2, ay - 4, 13, palette::ruby);

  // Right page: title, subtitle between rules, a line of story, jewels at the corners.
  const float cx = gutter + (right - gutter) / 2;
  Mask title(w, h);
  addText(title, Typeface::Storybook, 84, "Quillhaven", cx, 330, 1, 1);
  glow(c, title, 18, rgb(0xFFC66B), 0.35f, Blend::Add);
  paintGoldLettering(c, title, 268, 332, 2.5f);
  Mask sub(w, h);
  addText(sub, Typeface::SmallCaps, 34, "GLIMMERLORE", cx, 392, 1, 7);
  const float subWidth = measureText(Typeface::SmallCaps, 34, "GLIMMERLORE", 7);
  Mask rules(w, h);
  addRoundRect(rules, cx - subWidth / 2 - 58, 379, 44, 3, 1.5f);
  addRoundRect(rules, cx + subWidth / 2 + 14, 379, 44, 3, 1.5f);
  paintGold(c, rules, 378, 383);
  paintGoldLettering(c, sub, 366, 394, 1.5f);
  Mask story(w, h);
  addText(story, Typeface::StorybookItalic, 30, "When the glimmerstones fell silent,", cx, 480, 1, 0);
  addText(story, Typeface::StorybookItalic, 30, "an old wizard took up his staff...", cx, 518, 1, 0);
  c.fill(story, solid(palette::ink), Blend::Over, 0.85f);
  Mask flourish(w, h);
  addCapsule(flourish, cx - 60, 560, cx + 60, 560, 3);
  paintGold(c, flourish, 556, 564);
  paintJewel(c, cx, 560, 8, palette::sapphire);
  const Color gems[4] = {palette::emerald, palette::amethyst, palette::sapphire, palette::ruby};
  const float cornerX[2] = {left + 22, right - 22}, cornerY[2] = {top + 22, bottom - 22};
  for (int i = 0; i < 4; ++i) paintJewel(c, cornerX[i % 2], cornerY[i / 2], 10, gems[i]);
  sparkles(c, 23, gutter + 40, 200, right - gutter - 80, 360, 5, 14, rgb(0xFFF3D0), 14);
  return c;
}

}  // namespace

void registerSplashArchive(Registry& registry) {
  Asset asset;
  asset.path = "quillhaven.bin";
  asset.kind = AssetKind::Binary;
  asset.destination = Destination::BesideExecutable;
  asset.version = "s3";
  asset.make = [] { return makeZip({{"splash1.jpg", encodeJpeg(storybookSplash().toPixmap(), 90)}}); };
  registry.add(std::move(asset));
}

}  // namespace pack
