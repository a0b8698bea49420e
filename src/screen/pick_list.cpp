#include "screen/pick_list.h"

#include <algorithm>
#include <string>

#include "platform/key_codes.h"
#include "screen/screen_layers.h"
#include "platform/shown_text.h"
#include "screen/screen_writer.h"

namespace {

struct Picker {
    const std::function<std::string_view(int)>& Item;
    int Count;
    PickLayout Layout;
    int Width;
    int Highlight;
    int PageTop;

    int PageSize() const { return Layout.Rows * Layout.Columns; }
    // Pages begin at items 1, 1 + page size, and so on.
    void PageOfHighlight() { PageTop = Highlight - (Highlight - 1) % PageSize(); }
};

void DrawPage(Console& con, const Picker& p) {
    const PickLayout& l = p.Layout;
    std::string blanks(static_cast<std::size_t>(p.Width), ' ');
    for (int slot = 0; slot < p.PageSize(); ++slot) {
        int index = p.PageTop + slot;
        int row = l.TopRow + slot % l.Rows;
        int column = l.LeftColumn + (slot / l.Rows) * (p.Width + l.Gap);
        if (index > p.Count) {
            VPRINT(con, blanks, row, column, l.NormalColour);
            continue;
        }
        std::string text = Shown::Fit(p.Item(index), p.Width);
        VPRINTText(con, text, row, column, index == p.Highlight ? l.BarColour : l.NormalColour);
    }
}

// Moves the highlight and keeps it on the page, paging by whole columns.
void MoveTo(Picker& p, int target) {
    p.Highlight = std::clamp(target, 1, p.Count);
    int rows = p.Layout.Rows;
    while (p.Highlight >= p.PageTop + p.PageSize()) p.PageTop += rows;
    while (p.Highlight < p.PageTop) p.PageTop = std::max(1, p.PageTop - rows);
}

// PgDn and PgUp page as Right and Left do, Home and End go to the ends: what
// users of other lists on a terminal reach for.
bool MoveByKey(Picker& p, int key) {
    int rows = p.Layout.Rows;
    switch (key) {
    case Key::Down: MoveTo(p, p.Highlight + 1); return true;
    case Key::Up: MoveTo(p, p.Highlight - 1); return true;
    case Key::Right:
    case Key::PgDn: MoveTo(p, p.Highlight + rows); return true;
    case Key::Left:
    case Key::PgUp:
        if (p.Highlight <= rows) {
            p.Highlight = 1;
            p.PageTop = 1;
        } else {
            MoveTo(p, p.Highlight - rows);
        }
        return true;
    case Key::Home: MoveTo(p, 1); return true;
    case Key::End: MoveTo(p, p.Count); return true;
    default: return false;
    }
}

// Ctrl-L: the terminal shows whatever else wrote on it; the grid is right.
bool RepaintByKey(Console& con, int key) {
    if (key != Key::CtrlL) return false;
    con.Display.Repaint();
    return true;
}

}  // namespace

PickResult PickList(Console& con, const std::function<std::string_view(int)>& item, int count, int start,
                    const PickLayout& layout) {
    return PickList(con, item, count, start, [&layout] { return layout; });
}

// After a resize the page is laid out again, with the page that holds the
// highlight: the rows and the cells' width may have changed.
PickResult PickList(Console& con, const std::function<std::string_view(int)>& item, int count, int start,
                    const std::function<PickLayout()>& layout) {
    Picker p{item, count, layout(), Shown::Width(item(1)), start, 1};
    p.PageOfHighlight();
    ScreenLayer shown(con, [&] {
        p.Layout = layout();
        p.Width = Shown::Width(item(1));
        p.PageOfHighlight();
        DrawPage(con, p);
    });
    for (;;) {
        DrawPage(con, p);
        int key = con.Keys.ReadKey();
        if (!MoveByKey(p, key) && !RepaintByKey(con, key)) return {p.Highlight, key};
    }
}

void DrawPickPage(Console& con, const std::function<std::string_view(int)>& item, int count,
                  int highlight, const PickLayout& layout) {
    Picker p{item, count, layout, static_cast<int>(item(1).size()), highlight, 1};
    p.PageOfHighlight();
    DrawPage(con, p);
}
