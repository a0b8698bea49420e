#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

#include "drive.h"
#include "platform/key_codes.h"
#include "platform/screen.h"
#include "platform/scripted_keyboard.h"
#include "view_engine_driver.h"
#include "view_model.h"

namespace {

// Seeds that made the engine and the model disagree over faults found on the
// way: 1 went down to an offset with the end already in the window, 7 paged
// down near the end one row short and went back to an offset a line too far.
const std::uint32_t FixedSeeds[] = {1, 7};

std::size_t PickSize(std::mt19937& rng) {
    switch (rng() % 8) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 16384 - 64 + rng() % 128;
    case 3: return 32768 - 64 + rng() % 128;
    case 4: return 49152 - 64 + rng() % 128;
    case 5: return rng() % 5000;
    case 6: return 100000 + rng() % 100000;
    default: return rng() % 4 == 0 ? 2'000'000 + rng() % 1'000'000 : rng() % 70000;
    }
}

std::size_t LineLength(std::mt19937& rng) {
    switch (rng() % 20) {
    case 0:
    case 1:
    case 2: return 0;
    case 3: return 33000 + rng() % 40000;  // longer than the whole window
    case 4:
    case 5: return 80 + rng() % 300;
    default: return rng() % 90;
    }
}

char LineByte(std::mt19937& rng) {
    const char odd[] = {'\t', '\0', '\x1b', '\xff', '\r', '\x10'};
    if (rng() % 40 == 0) return odd[rng() % sizeof odd];
    return static_cast<char>('a' + rng() % 26);
}

// Lines of every length, ended by LF, CR LF, or a bare CR that ends nothing.
std::string RandomFile(std::mt19937& rng) {
    std::size_t size = PickSize(rng);
    std::string data;
    while (data.size() < size) {
        std::size_t length = LineLength(rng);
        for (std::size_t i = 0; i < length && data.size() < size; ++i) data += LineByte(rng);
        const char* ends[] = {"\n", "\n", "\n", "\r\n", "\r"};
        data += ends[rng() % 5];
    }
    data.resize(size);
    return data;
}

int RandomKey(std::mt19937& rng) {
    const int keys[] = {Key::Down, Key::Down, Key::Up,   Key::Up,    Key::PgDn, Key::PgDn,
                        Key::PgUp, Key::End,  Key::Home, Key::Right, Key::Left};
    return keys[rng() % (sizeof keys / sizeof keys[0])];
}

// Any byte, or a line start or a byte beside one, where going to an offset
// is easiest to get wrong by one line.
std::int64_t RandomTarget(std::mt19937& rng, const ViewModel& model, std::size_t size) {
    if (rng() % 2 == 0) return static_cast<std::int64_t>(rng() % (size + 10)) + 1;
    std::int64_t start = model.LineStart(rng() % model.LineCount());
    return std::max<std::int64_t>(start + static_cast<std::int64_t>(rng() % 3) - 1, 1);
}

void Apply(ViewModel& model, int key) {
    switch (key) {
    case Key::Down: model.Down(); break;
    case Key::Up: model.Up(); break;
    case Key::PgDn: model.PageDown(); break;
    case Key::PgUp: model.PageUp(); break;
    case Key::End: model.End(); break;
    case Key::Home: model.Home(); break;
    case Key::Right: model.Right(); break;
    case Key::Left: model.Left(); break;
    default: break;
    }
}

void RunSeed(std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::string data = RandomFile(rng);
    int rows = rng() % 3 == 0 ? 49 : 24;
    Drive drive;
    drive.Write("f.txt", data);
    Engine engine(rows, drive.Path("f.txt"));
    ViewModel model(data, rows);
    std::string trace = "seed " + std::to_string(seed) + ", size " + std::to_string(data.size()) +
                        ", rows " + std::to_string(rows) + ": open";
    engine.Press(0);
    ASSERT_TRUE(engine.Buffer.IsOpen());
    ASSERT_NO_FATAL_FAILURE(ExpectSame(model, engine, trace));
    for (int step = 0; step < 80; ++step) {
        if (rng() % 6 == 0) {
            std::int64_t target = RandomTarget(rng, model, data.size());
            trace += ", goto " + std::to_string(target);
            engine.Goto(target);
            model.Goto(target);
        } else {
            int key = RandomKey(rng);
            trace += ", key " + std::to_string(key);
            engine.Press(key);
            Apply(model, key);
        }
        ASSERT_NO_FATAL_FAILURE(ExpectSame(model, engine, trace));
    }
}

TEST(ViewEngineModel, FixedSeedsAgree) {
    for (std::uint32_t seed : FixedSeeds) ASSERT_NO_FATAL_FAILURE(RunSeed(seed));
}

// TROV_VIEW_SEEDS=n runs more of them.
TEST(ViewEngineModel, RandomFilesAndKeysAgree) {
    const char* more = std::getenv("TROV_VIEW_SEEDS");
    std::uint32_t count = more != nullptr ? static_cast<std::uint32_t>(std::atoi(more)) : 60;
    for (std::uint32_t seed = 1; seed <= count; ++seed) ASSERT_NO_FATAL_FAILURE(RunSeed(seed));
}

}  // namespace
