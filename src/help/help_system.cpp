#include "help/help_system.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "services/globals.h"
#include "services/notices.h"
#include "services/player.h"
#include "audio/audio.h"
#include "level/candle_timer.h"
#include "level/pauser.h"
#include "particles/effect_loader.h"
#include "particles/effects_library.h"
#include "particles/engine.h"
#include "platform/display.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "ui/bitmap_font.h"
#include "ui/drawn_record.h"
#include "ui/fader.h"

namespace help {

namespace {

constexpr float kBorder = 0.25f * 64;  // the bubble's border size

int ticksNow() { return app::frameTimer().ticks(); }

}  // namespace

std::vector<tFramePiece> bubblePieces(float x, float y, float w, float h) {
  const float c = kBorder;
  const float m = std::min(c, h);
  std::vector<tFramePiece> pieces{
      {0, x - c, y - c, c, c},     {2, x + w, y - c, c, c}, {6, x - c, y + h, c, c}, {8, x + w, y + h, c, c},
      {9, x - c, y + h - m, c, m}, {1, x, y - c, w, c},     {7, x, y + h, w, c},
  };
  if (h >= c) pieces.push_back({3, x - c, y, c, h - c});
  pieces.push_back({5, x + w, y, c, h});
  pieces.push_back({4, x, y, w, h});
  return pieces;
}

tHelpRect faerieBox(const tHelpStance& stance) {
  // The picture's wings, hair, wand and feet span x 48..224 and y 56..250 of its 256 x 256 frame.
  return {stance.avatarX - 40, stance.avatarY - 100, 88, 97};
}

tHelpRect bubbleBox(const tHelpStance& stance, std::size_t lines, int width) {
  const float lh = HELP_LINE_SPACING * stance.textScale;
  const float n = static_cast<float>(lines);
  const float top = stance.bubbleBase - n * lh - lh * 0.5f;
  const float height = static_cast<float>(platform::truncateToInt(n * lh));
  return {stance.bubbleX - kBorder, top - kBorder, static_cast<float>(width) + 2 * kBorder, height + 2 * kBorder};
}

namespace {

bool overlap(const tHelpRect& a, const tHelpRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Her places other than her corner, where the board reaches the bubble there. Right of the board
// she stands on the screen's bottom edge, left of the side panel's clock, her head and shoulders in
// sight, and her messages stand in the side panel above her head, out to the screen's right edge:
// between the groat counter and the clock, clear of the border of a board as wide as the play area.
constexpr tHelpStance kBesideTheBoard{624, 632, 634, 526, 150};
// Where the board's lower rows reach the side panel: only her head peeks over the bottom edge
// between the board and the clock, her messages above her.
constexpr tHelpStance kBelowBesideTheBoard{628, 660, 626, 552, 150};

}  // namespace

tHelpStance stanceClearOf(const tKeepClear& keep, const tLineCount& mostLines) {
  const auto tallest = [&](const tHelpStance& stance) {
    return bubbleBox(stance, mostLines ? mostLines(stance) : 2, stance.wrapWidth);
  };
  const auto meets = [](const std::vector<tHelpRect>& rects, const tHelpRect& box) {
    return std::any_of(rects.begin(), rects.end(), [&](const tHelpRect& r) { return overlap(r, box); });
  };
  // She covers nothing; her bubble stays on screen and covers nothing the player reads, nor the
  // board unless `overTheBoard`.
  const auto clear = [&](const tHelpStance& stance, bool overTheBoard) {
    const tHelpRect her = faerieBox(stance), bubble = tallest(stance);
    if (bubble.x < 0 || bubble.y < 0 || bubble.x + bubble.w > 800 || bubble.y + bubble.h > 600) return false;
    if (meets(keep.readable, her) || meets(keep.board, her) || meets(keep.readable, bubble)) return false;
    return overTheBoard || !meets(keep.board, bubble);
  };
  for (const tHelpStance& stance : {tHelpStance{}, kBesideTheBoard, kBelowBesideTheBoard})
    if (clear(stance, false)) return stance;
  if (clear(tHelpStance{}, true)) return tHelpStance{};
  tHelpStance stance;
  const tHelpRect her = faerieBox(stance);
  float lowest = 0;
  for (const auto* rects : {&keep.readable, &keep.board})
    for (const tHelpRect& r : *rects)
      if (overlap(r, her)) lowest = std::max(lowest, r.y + r.h);
  // At least her head stays in sight. Her messages take the bottom strip beside her, down over the
  // screen's lower edge, wrapped so that two lines are the most any needs.
  stance.avatarY = lowest > 0 ? std::min(lowest + 102, 660.0f) : 660.0f;
  stance.bubbleBase = 588;
  stance.wrapWidth = 560;
  return stance;
}

tHelpSystem::tHelpSystem() = default;

tHelpSystem::~tHelpSystem() {
  if (avatarGlow) avatarGlow->hardkill();
}

std::unique_ptr<tHelpSystem> tHelpSystem::Init() {
  auto h = std::make_unique<tHelpSystem>();
  h->scale = HELP_SCALE;
  h->fader = std::make_shared<ui::tScreenFader>();
  h->loadHelp();
  h->loadGraphics();
  h->highlight = std::make_unique<tHelpHighlight>();
  h->sound = audio::tAudio::init(audio::AREA_HELP, 1);
  return h;
}

void tHelpSystem::initParticles() {
  particleManager = particles::CreateParticleManager(60);
  particleManager->SetScreenSize(800, 600);
  particleManager->SetOrigin(400, 300, 1);
  particles::SetUpdateFrequency(60);
  library = particles::LoadEffects("fx/help.fx", 1);
}

void tHelpSystem::loadGraphics() {
  const std::string prefix(app::assetPrefix);
  imgBubble = platform::loadImageStrip(prefix + "help/graphics/speechbubblehelp.png", 64, 64, 0, 10,
                                       platform::ImageFlags::Filtered);
  imgAvatar =
      platform::loadImageStrip(prefix + "graphics/avatars/ui-help.png", 256, 256, 0, 5, platform::ImageFlags::Filtered);
  platform::setImageHandle(imgAvatar, 128, 256);
}

void tHelpSystem::loadHelp() {
  std::optional<std::vector<std::string>> lines =
      platform::readTextLines(std::string(app::assetPrefix) + "help/helpevents.bin");
  if (!lines) return;
  addHelpLines(*lines);
}

void tHelpSystem::addHelpLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    std::vector<std::string> f = platform::stringSplit(line, "|");
    if (f.size() < 5) continue;
    auto t = std::make_shared<tHelpText>();
    t->rawText = f[1];
    wrapMessages(*t);
    // Seconds to tenths, held inside the int range.
    t->expiryTime = static_cast<int>(std::clamp<long long>(platform::stringToInt(f[2]) * 10LL, INT_MIN, INT_MAX));
    t->faerie_mood = platform::stringToInt(f[3]);
    t->casualOnly = platform::stringToInt(f[4]);
    help[f[0]] = t;
  }
}

void tHelpSystem::wrapMessages(tHelpText& message) const {
  message.text = ui::tTextCutter::chopText(message.rawText, stance_.wrapWidth, scale);
  message.Width = findMaxWidth(message.text, scale);
  message.Height = findHeight(message.text, scale);
}

void tHelpSystem::setStance(const tHelpStance& where) {
  const bool rewrap = where.wrapWidth != stance_.wrapWidth || where.textScale != scale;
  stance_ = where;
  scale = where.textScale;
  x = where.bubbleX;
  y = where.bubbleBase;
  if (rewrap)
    for (const auto& [key, message] : help) wrapMessages(*message);
  if (avatarGlow) {
    avatarGlow->hardkill();
    avatarGlow.reset();
  }
}

int tHelpSystem::findMaxWidth(const std::vector<ui::tTextLine>& lines, float) {
  float widest = 0;
  for (const auto& line : lines) widest = std::max(widest, line.Width);
  return platform::truncateToInt(widest);
}

int tHelpSystem::findHeight(const std::vector<ui::tTextLine>& lines, float textScale) const {
  return platform::truncateToInt(static_cast<double>(lines.size()) * (textScale * lineSpacing));
}

std::size_t tHelpSystem::mostLines(const tHelpStance& where) const {
  std::size_t most = 0;
  for (const auto& [key, message] : help)
    most = std::max(most, ui::tTextCutter::chopText(message->rawText, where.wrapWidth, where.textScale).size());
  return most;
}

tHelpStance tHelpSystem::stanceClearOf(const tKeepClear& keep) const {
  return help::stanceClearOf(keep, [this](const tHelpStance& where) { return mostLines(where); });
}

bool tHelpSystem::isCasualOnly(const std::string& key) const {
  auto it = help.find(key);
  return it != help.end() && it->second->casualOnly == 1;
}

void tHelpSystem::setFader(std::shared_ptr<ui::tScreenFader> screenFader) {
  fader = std::move(screenFader);
  playEnded_ = false;
  setStance(tHelpStance{});
  avatarAlpha = 0;
  avatarFrame = 0;
  currentHelp.clear();
  if (highlight) highlight->clear();
  if (avatarGlow) {
    avatarGlow->hardkill();
    avatarGlow.reset();
  }
}

int tHelpSystem::fireEvent(int id, int force) {
  const std::string key = std::to_string(id);
  // A hint fired after the level's end (by a step that was due anyway) would stand beside its
  // outcome: it waits unseen for the next time its event fires.
  if (!app::currentPlayer || playEnded_) return 0;
  std::map<std::string, std::string>& record = app::currentPlayer->helpItemsShown;
  if (record.count(key) != 0 && force != 1) return 0;
  // The id counts as shown from the moment it fires, with or without a message: screens start
  // their clocks once an event is in the record.
  record[key] = key;
  auto it = help.find(key);
  if (it == help.end()) return 0;
  const std::shared_ptr<tHelpText>& m = it->second;
  m->shownAt = ticksNow();
  m->fadeDir = 1;
  m->alpha = -2;
  m->id = id;
  currentHelp.push_back(m);
  avatarFrame = m->faerie_mood;
  if (highlight) highlight->createHighlight(id);
  return 0;
}

void tHelpSystem::clearEvents() {
  for (const auto& m : currentHelp) {
    m->hasExpired = 1;
    m->fadeDir = 2;
  }
}

void tHelpSystem::endPlay() {
  playEnded_ = true;
  for (const auto& m : currentHelp) {
    if (m->id < 0) continue;  // a notice
    m->hasExpired = 1;
    m->fadeDir = 2;
  }
}

void tHelpSystem::resumePlay() { playEnded_ = false; }

void tHelpSystem::tellWaitingNotice() {
  std::optional<app::tNotice> notice = app::takeNotice();
  if (!notice) return;
  auto m = std::make_shared<tHelpText>();
  m->rawText = notice->header + ". " + notice->text;
  m->expiryTime = kNoticeTicks;
  wrapMessages(*m);
  m->shownAt = ticksNow();
  m->fadeDir = 1;
  m->alpha = -2;
  m->id = -1;  // no highlight and nothing recorded as shown
  currentHelp.push_back(m);
}

void tHelpSystem::Update() {
  // What the player must know (a save that failed) is told on the screen where it happened.
  if (app::noticeWaiting()) tellWaitingNotice();
  if (particleManager) particleManager->Update();
  if (currentHelp.empty()) {
    if (avatarAlpha > 0) avatarAlpha = std::max(0.0f, avatarAlpha - 0.1f);
  } else {
    const std::shared_ptr<tHelpText> m = currentHelp.front();
    if (m->fadeDir != 2 && (ticksNow() - m->shownAt > m->expiryTime || currentHelp.size() > 1)) m->fadeDir = 2;
    if (m->fadeDir == 1) {
      m->alpha += 0.2f;
      if (m->alpha > 1) {
        m->alpha = 1;
        m->fadeDir = 0;
        if (sound && sound->help()) sound->playSnd(sound->help()->snd("sndNotify"), 1, 1);
      }
    }
    if (m->fadeDir == 2) {
      m->alpha -= 0.2f;
      if (m->alpha < 0) {
        if (highlight) highlight->removeHighlights(m->id);
        currentHelp.erase(currentHelp.begin());
      }
    }
    if (avatarAlpha < 1) avatarAlpha = std::min(1.0f, avatarAlpha + 0.1f);
  }
  if (avatarAlpha <= 0 && avatarGlow) {
    avatarGlow->hardkill();
    avatarGlow.reset();
  }
  if (avatarAlpha > 0 && !avatarGlow && library && particleManager) {
    std::shared_ptr<particles::tlEffect> source = library->GetEffect("faerieglow");
    avatarGlow = source ? particles::CopyEffect(source, particleManager.get(), 0) : nullptr;
    if (avatarGlow) {
      const float avatarHeight = imgAvatar ? static_cast<float>(imgAvatar->height()) : 256.0f;
      avatarGlow->SetPosition(stance_.avatarX, stance_.avatarY - avatarHeight * 0.5f * 0.25f);
      avatarGlow->SetSizex(3);
      avatarGlow->SetEffectAlpha(0);
      particleManager->AddPreLoadedEffect(avatarGlow, 80);
    }
  }
  if (avatarGlow) avatarGlow->SetEffectAlpha(avatarAlpha * (fader ? fader->alpha : 1.0f));
  if (highlight) highlight->Update();
}

void tHelpSystem::drawAvatar() const {
  if (avatarAlpha <= 0) return;
  platform::setDrawScale(0.5f, 0.5f);
  platform::setDrawRotation(0);
  platform::setDrawColor(255, 255, 255);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawAlpha(avatarAlpha * (fader ? fader->alpha : 1.0f));
  platform::drawImage(imgAvatar, stance_.avatarX, stance_.avatarY, avatarFrame);
}

void tHelpSystem::drawBubble(float bx, float by, float w, float h, float alpha) const {
  platform::setDrawRotation(0);
  platform::setDrawColor(255, 245, 225);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawAlpha(alpha);
  platform::setDrawScale(1, 1);
  platform::setImageHandle(imgBubble, 0, 0);
  const platform::PointF o = platform::getDrawOrigin();
  for (const tFramePiece& p : bubblePieces(bx, by, w, h)) {
    platform::drawImageStretched(imgBubble, p.x, p.y, p.w, p.h, p.frame);
    // Seen once half faded in (the bubble's own opacity aside), where the draw origin puts it.
    if (alpha >= 0.5f * HELP_BUBBLE_ALPHA)
      ui::recordFaerieBubble({p.x + o.x, p.y + o.y, p.x + p.w + o.x, p.y + p.h + o.y});
  }
}

tHelpRect tHelpSystem::neededBubble() const {
  std::size_t lines = 0;
  int width = 0;
  for (const auto& [key, message] : help) {
    lines = std::max(lines, message->text.size());
    width = std::max(width, message->Width);
  }
  const tHelpRect frame = bubbleFrame(lines, width);
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const tFramePiece& p : bubblePieces(frame.x, frame.y, frame.w, frame.h)) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x + p.w);
    y1 = std::max(y1, p.y + p.h);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

tHelpRect tHelpSystem::bubbleFrame(std::size_t lines, int width) const {
  const float lh = lineSpacing * scale;
  const float top = y - static_cast<float>(lines) * lh;
  return {x, top - lh * 0.5f, static_cast<float>(width),
          static_cast<float>(platform::truncateToInt(static_cast<double>(lines) * (scale * lineSpacing)))};
}

void tHelpSystem::Draw() {
  const platform::DrawStateScope drawState;
  // Under the pause page she waits with her boxes: what she speaks of is hidden there.
  if (ui::pauser.installed() && ui::pauser().Paused) return;
  const float fa = fader ? fader->alpha : 1.0f;
  if (particleManager) particleManager->DrawParticles(1);
  // Recorded where the draw origin (a shaking screen) puts them.
  const platform::PointF o = platform::getDrawOrigin();
  if (ui::recordingDrawing()) {
    const tHelpRect her = faerieBox(stance_), bubble = neededBubble();
    ui::recordFaerie({her.x + o.x, her.y + o.y, her.x + her.w + o.x, her.y + her.h + o.y},
                     {bubble.x + o.x, bubble.y + o.y, bubble.x + bubble.w + o.x, bubble.y + bubble.h + o.y});
  }
  drawAvatar();
  if (!currentHelp.empty()) {
    const tHelpText& m = *currentHelp.front();
    const float a = m.alpha < 0 ? 0 : m.alpha;
    const float lh = lineSpacing * scale;
    const float top = y - static_cast<float>(m.text.size()) * lh;
    const tHelpRect frame = bubbleFrame(m.text.size(), m.Width);
    const float bubbleTop = frame.y;
    drawBubble(frame.x, frame.y, frame.w, frame.h, fa * a * HELP_BUBBLE_ALPHA);
    ui::recordFaerieBubbleAlpha(platform::getDrawAlpha(), fa, a);  // the alpha its pieces were drawn at
    platform::setDrawColor(ui::kParchmentInk.r, ui::kParchmentInk.g, ui::kParchmentInk.b);
    platform::setDrawAlpha(fa * a);
    platform::setDrawRotation(0);
    platform::setBlendMode(platform::BlendMode::Alpha);
    platform::setDrawScale(scale, scale);
    if (ui::recordingDrawing()) {
      ui::beginHolder("help message " + std::to_string(m.id),
                      {x + o.x, bubbleTop + o.y, x + static_cast<float>(m.Width) + o.x,
                       bubbleTop + static_cast<float>(m.Height) + o.y},
                      fa * a);
    }
    for (std::size_t i = 0; i < m.text.size(); ++i)
      ui::gothFont.text(m.text[i].txt, x, top + static_cast<float>(i) * lh, 0);
    ui::endHolder();
  }
}

void fireHelp(int id, int force) { helpSystem().fireEvent(id, force); }

std::unique_ptr<tHelpSystem> createHelpSystem() {
  level::candleHelpEvent = [](int id, int force) { helpSystem().fireEvent(id, force); };
  app::tPlayer::isCasualOnlyHelpEvent = [](const std::string& key) { return helpSystem().isCasualOnly(key); };
  return tHelpSystem::Init();
}

void disconnectHelpSystem() {
  level::candleHelpEvent = nullptr;
  app::tPlayer::isCasualOnlyHelpEvent = nullptr;
}

}  // namespace help
