/*
 * Checks how windows cover, uncover and scroll on the one kit screen, and how text is written into
 * their pages. A test starts from fresh_kit, since windows and screen are shared state, then reads
 * the result back as cells or as rows without their trailing blanks. Text may be written before a
 * window is visible and appears once it is shown.
 */
#include <gtest/gtest.h>

#include "platform/kit/windows.h"
#include "support/fake_console.h"

namespace {

using testing_console::fresh_kit;
using testing_console::row;
using testing_console::rows;
using Rows = std::vector<std::string>;

TEST(KitWindows, DeletedWindowRestoresWhatItCovered) {
  fresh_kit();
  kit::pclrattr(0x0B);
  const int a = kit::vcreat(3, 10, 0x09, 0);
  kit::vlocate(a, 2, 2);
  kit::vframe(a, 0x0F, kit::kFrameDouble);
  kit::vratputs(a, 1, 0, -1, "lower text");
  kit::visible(a, 1, 0);
  // Taken with the lower window already shown, so that deleting the upper one has to bring back
  // its text and frame.
  const console::TextScreen before = kit::screen();

  const int b = kit::vcreat(2, 6, 0x30, 1);
  kit::vlocate(b, 3, 5);
  kit::vframe(b, 0x09, kit::kFrameSingle);
  kit::vmtitle(b, 1, 0, 0x09, "top");
  kit::visible(b, 1, 1);
  EXPECT_NE(kit::screen().cells, before.cells);
  // The frame lies outside the page: the page of b starts at row 3, column 5, so its corner is at
  // row 2, column 4.
  EXPECT_EQ(row(2), " ║  ┌─top──┐║");

  kit::vdelete(b, 0);
  EXPECT_EQ(kit::screen().cells, before.cells);
  EXPECT_FALSE(kit::window_exists(b));
}

TEST(KitWindows, VisibleRaisesAboveOthers) {
  fresh_kit();
  const int a = kit::vcreat(1, 4, 0x07, 0);
  const int b = kit::vcreat(1, 4, 0x07, 0);
  kit::vratputs(a, 0, 0, -1, "AAAA");
  kit::vratputs(b, 0, 0, -1, "BBBB");
  kit::vlocate(a, 0, 0);
  kit::vlocate(b, 0, 2);
  kit::visible(a, 1, 0);
  kit::visible(b, 1, 0);
  EXPECT_EQ(row(0), "AABBBB");
  // Showing a window that is already visible brings it to the front.
  kit::visible(a, 1, 0);
  EXPECT_EQ(row(0), "AAAABB");
  kit::visible(a, 0, 0);
  EXPECT_EQ(row(0), "  BBBB");
}

TEST(KitWindows, PageOffsetIsClampedAtThePageEdges) {
  // A 10 x 20 page, 3 x 5 in view: the offset stays within 0..7 and 0..15.
  struct Case {
    int drow, dcol;
    int row0, col0;
  } cases[] = {{0, 0, 0, 0},   {1, 2, 1, 2},  {-5, 0, 0, 0},  {100, 0, 7, 0},
               {0, 16, 0, 15}, {0, -1, 0, 0}, {7, 15, 7, 15}, {8, 16, 7, 15}};
  for (const Case& c : cases) {
    fresh_kit();
    // Each cell tells where it is on the page: the letter gives the row and the attribute the
    // column.
    const int w = testing_console::lettered_window(10, 20);
    kit::vwind(w, 3, 5, 0, 0);
    kit::vlocate(w, 0, 0);
    kit::visible(w, 1, 0);
    // The limits are page less view: 10 - 3 = 7 rows and 20 - 5 = 15 columns, so a move of 100
    // rows stops at 7.
    kit::vmovedir(w, c.drow, c.dcol);
    const console::Cell cell = kit::screen().at(0, 0);
    EXPECT_EQ(cell.ch, 'A' + c.row0) << "move " << c.drow << "," << c.dcol;
    EXPECT_EQ(cell.attr, c.col0) << "move " << c.drow << "," << c.dcol;
    EXPECT_EQ(kit::screen().at(3, 0).ch, ' ') << "only 3 rows are in view";
  }
}

TEST(KitWindows, VwindClampsViewAndOffset) {
  fresh_kit();
  const int w = kit::vcreat(4, 4, 0x07, 0);
  kit::vratputs(w, 3, 0, -1, "last");
  kit::vwind(w, 9, 9, 9, 9);  // larger than the page: all of it, offset 0
  kit::visible(w, 1, 0);
  EXPECT_EQ(row(3), "last");
}

TEST(KitText, CursorWritesMoveOnAndWrap) {
  fresh_kit();
  const int w = kit::vcreat(2, 4, 0x07, 1);
  kit::visible(w, 1, 1);
  kit::lcurset(w, 0, 2);
  for (char c : std::string("abcd")) {
    // A row and column of -1 write at the cursor: "ab" fills row 0 from column 2 and "cd" goes on
    // to row 1.
    kit::vratputc(-1, -1, -1, 0x01, c);
  }
  kit::vratputf(w, 1, 3, -1, "%d", 123);  // clipped at the page edge
  EXPECT_EQ(rows(0, 1), (Rows{"  ab", "cd 1"}));
  // Changes the attribute of one cell and leaves its character.
  kit::vatputa(w, 0, 2, 0x09);
  EXPECT_EQ(kit::screen().at(0, 2).ch, 'a');
  EXPECT_EQ(kit::screen().at(0, 2).attr, 0x09);
  EXPECT_EQ(kit::screen().at(0, 3).attr, 0x01);
  EXPECT_EQ(kit::screen().at(1, 3).attr, 0x07);
  kit::lcurset(w, 1, 2);
  // From column 2 of a page four wide "x" and "y" fit, and "z" is dropped.
  kit::vratputs(w, -1, -1, 0x01, "xyz");  // the page's end: no scroll, no wrap round
  EXPECT_EQ(rows(0, 1), (Rows{"  ab", "cdxy"}));
}

TEST(KitText, DispstrWrapsWordsAndScrolls) {
  fresh_kit();
  const int w = kit::vcreat(3, 10, 0x03, 0);
  kit::wordwrap(w, 1);
  kit::visible(w, 1, 0);
  kit::vdispstr(w, "the quick brown fox");
  EXPECT_EQ(rows(0, 2), (Rows{"the quick", "brown fox", ""}));
  // A row filled to its end and then "\n" gives one new row.
  kit::vdispstr(w, " jumps over\nlazy");
  EXPECT_EQ(rows(0, 2), (Rows{"brown fox", "jumps over", "lazy"}));
  // Sixteen characters do not fit in ten, so the text breaks after "Any" and scrolls two rows.
  kit::vdispstr(w, "\nPress Any Key...");
  EXPECT_EQ(rows(0, 2), (Rows{"lazy", "Press Any", "Key..."}));
}

TEST(KitScreen, VexitReleasesTheWindowsAndEndsWithTheCode) {
  // vexit ends the process, so the block runs in a child whose exit code is checked.
  EXPECT_EXIT(
      {
        fresh_kit();
        kit::visible(kit::vcreat(2, 2, 0x07, 1), 1, 1);
        kit::vexit(4);
      },
      testing::ExitedWithCode(4), "");
}

}  // namespace
