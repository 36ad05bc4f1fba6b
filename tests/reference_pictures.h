#pragma once
// Reference pictures: a screen drawn through the harness is compared with its picture in
// tests/reference/ pixel for pixel. A difference writes what was drawn and a difference picture to
// <build>/reference-diff/ and fails naming both. With QH_UPDATE_REFERENCES=1 in the environment the
// drawn picture replaces the reference instead: that is how a changed screen is accepted.
#include <gtest/gtest.h>

#include <string>

#include "platform/pixmap.h"

namespace testing_support {

// tests/reference/<name>.png in the source tree.
std::string referencePath(const std::string& name);
// <build>/reference-diff/, where differing pictures go.
std::string referenceDiffFolder();
bool updatingReferences();

// Compares `drawn` with the reference `name` (or writes it, when updating).
::testing::AssertionResult matchesReference(const std::string& name, const platform::Pixmap& drawn);
// The same with the folders and the mode given: <referenceFolder><name>.png, differences to
// <diffFolder>.
::testing::AssertionResult matchesReference(const std::string& name, const platform::Pixmap& drawn,
                                            const std::string& referenceFolder, const std::string& diffFolder,
                                            bool update);
// The same for the last presented frame.
::testing::AssertionResult lastFrameMatchesReference(const std::string& name);

}  // namespace testing_support
