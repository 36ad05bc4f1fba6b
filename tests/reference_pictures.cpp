/*
 * Compares a drawn frame with a stored PNG, pixel by pixel, and reports the result as a gtest
 * assertion. The long matchesReference does the work. In update mode it writes the drawn picture
 * as the new reference. Otherwise it loads the reference and counts the differing pixels and their
 * bounding box. On any mismatch it writes the drawn picture, plus a difference picture when the
 * sizes agree, to the diff folder and fails naming them. The short overloads fill in the
 * build-time folders and take the mode from the environment.
 */
#include "reference_pictures.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/display.h"

namespace testing_support {
namespace {

// The largest absolute difference over the four 8-bit channels of two packed pixels; 0xFF102030
// against 0xFF102530 gives 5.
int channelDifference(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  }
  return most;
}

// The reference darkened to a quarter, every differing pixel in full red.
platform::Pixmap differencePicture(const platform::Pixmap& reference, const platform::Pixmap& drawn) {
  // The output takes the drawn size, and reference pixels outside the reference's bounds count as
  // opaque black.
  platform::Pixmap out(drawn.width(), drawn.height(), 0xFF000000u);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      const std::uint32_t r = reference.contains(x, y) ? reference.pixel(x, y) : 0xFF000000u;
      if (r != drawn.pixel(x, y)) {
        out.setPixel(x, y, 0xFFFF0000u);
      } else {
        // Shifting right by two and masking each byte with 0x3F quarters every colour channel
        // without bits bleeding across channels, and forces full alpha: 0xFF8040C0 becomes
        // 0xFF201030.
        out.setPixel(x, y, 0xFF000000u | ((r >> 2) & 0x3F3F3Fu));
      }
    }
  }
  return out;
}

}  // namespace

std::string referencePath(const std::string& name) {
  return std::string(QH_SOURCE_DIR) + "/tests/reference/" + name + ".png";
}

std::string referenceDiffFolder() { return std::string(QH_BUILD_DIR) + "/reference-diff/"; }

bool updatingReferences() {
  const char* value = std::getenv("QH_UPDATE_REFERENCES");
  // Only the exact value "1" turns updating on; an unset variable or any other value means
  // comparing.
  return value && std::string(value) == "1";
}

::testing::AssertionResult matchesReference(const std::string& name, const platform::Pixmap& drawn) {
  return matchesReference(name, drawn, std::string(QH_SOURCE_DIR) + "/tests/reference/", referenceDiffFolder(),
                          updatingReferences());
}

::testing::AssertionResult matchesReference(const std::string& name, const platform::Pixmap& drawn,
                                            const std::string& referenceFolder, const std::string& diffFolder,
                                            bool update) {
  const std::string referenceFile = referenceFolder + name + ".png";
  // An empty frame fails before any file is written, so even update mode never stores an empty
  // reference.
  if (drawn.empty()) return ::testing::AssertionFailure() << name << ": no frame was drawn";
  if (update) {
    if (!platform::savePixmapPng(drawn, referenceFile)) {
      return ::testing::AssertionFailure() << "could not write " << referenceFile;
    }
    return ::testing::AssertionSuccess();
  }
  const auto reference = platform::loadPixmap(referenceFile);
  long differing = 0;
  int most = 0;
  // The box starts inverted so that the first differing pixel sets all four corners.
  int x0 = drawn.width(), y0 = drawn.height(), x1 = -1, y1 = -1;
  // A missing reference or a size mismatch skips the pixel loop and goes straight to the failure
  // report.
  const bool sameSize = reference && reference->width() == drawn.width() && reference->height() == drawn.height();
  if (sameSize) {
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        const int d = channelDifference(reference->pixel(x, y), drawn.pixel(x, y));
        if (d == 0) continue;
        ++differing;
        most = std::max(most, d);
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
  }
  // The drawn picture is written on every failure, and the results of the saves are not checked.
  std::filesystem::create_directories(diffFolder);
  const std::string drawnPath = diffFolder + name + ".png";
  const std::string diffPath = diffFolder + name + "-diff.png";
  platform::savePixmapPng(drawn, drawnPath);
  std::ostringstream why;
  why << name << " differs from " << referenceFile << ": ";
  if (!reference) {
    why << "no reference picture";
  } else if (!sameSize) {
    why << "the reference is " << reference->width() << "x" << reference->height() << ", the screen " << drawn.width()
        << "x" << drawn.height();
  } else {
    platform::savePixmapPng(differencePicture(*reference, drawn), diffPath);
    why << differing << " pixels differ (by up to " << most << " in a channel) within (" << x0 << ", " << y0 << ")-("
        << x1 << ", " << y1 << "); difference picture " << diffPath << ";";
  }
  why << " drawn picture " << drawnPath
      << ". If the change is meant, run the test again with QH_UPDATE_REFERENCES=1 to accept it.";
  return ::testing::AssertionFailure() << why.str();
}

::testing::AssertionResult lastFrameMatchesReference(const std::string& name) {
  return matchesReference(name, platform::captureFrame());
}

}  // namespace testing_support
