#pragma once
#include <functional>

#include "screen/console.h"

// One screen that waits for keys, drawn again after every resize for as long
// as it lives; layers made later lie on top.
class ScreenLayer {
public:
    ScreenLayer(Console& con, std::function<void()> draw);
    ~ScreenLayer();
    ScreenLayer(const ScreenLayer&) = delete;
    ScreenLayer& operator=(const ScreenLayer&) = delete;

private:
    std::shared_ptr<ShownScreen> shown_;
    std::function<void()> draw_;
};

// From now on the layout follows the screen's size (at most 25 rows with
// `twentyFiveRows`), and a resize draws every layer again at the new size.
void FollowScreenSize(Console& con, bool twentyFiveRows);
// Draws everything again for the screen's size now; on a screen too small
// for the layout, says so instead and gives false.
bool RedrawForSize(Console& con);
