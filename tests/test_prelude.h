#pragma once
// Compiled once for the whole test binary (precompiled): the headers most tests include, whose
// parsing would otherwise take most of the tests' build.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/screen.h"
#include "services/screens.h"
#include "games/level_frame.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "ui/gui.h"
