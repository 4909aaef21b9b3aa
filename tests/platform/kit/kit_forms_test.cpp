/*
 * Tests the editing of one field's text, and whole forms read through vread with keys from a fake
 * console. The editor tests pass key codes straight to field_edit_key. The form tests queue their
 * keys first, then compare the stored values, the callbacks' records and the screen. When the
 * queue runs dry the next read throws, which some tests use to stop a form midway and look at it.
 */
#include <gtest/gtest.h>

#include "platform/console/keys.h"
#include "platform/kit/field_edit.h"
#include "platform/kit/forms.h"
#include "support/fake_console.h"

namespace {

namespace keys = console::keys;
using testing_console::fresh_kit;
using testing_console::row;

// A fresh field is replaced by the first character typed, but a movement key ends that state. From
// a fresh "break.1", Right moves to 1 and Del takes the "r", leaving "beak.1". From a fresh "100",
// '-' and '7' give "-7"; the 'x' and the second '-' change nothing.
TEST(KitFieldEdit, KeysEditTheFieldText) {
  struct Case {
    const char* text;
    int pos;
    bool fresh;
    int type;
    std::vector<int> keys;
    const char* want;
    int want_pos;
  } cases[] = {
      {"break.1", 0, true, kit::kFieldString, {'x'}, "x", 1},  // fresh: typing replaces
      {"break.1", 0, false, kit::kFieldString, {'x'}, "xbreak.1", 1},
      {"break.1", 0, true, kit::kFieldString, {keys::kEnd, 'x'}, "break.1x", 8},
      {"break.1", 0, true, kit::kFieldString, {keys::kRight, keys::kDel}, "beak.1", 1},
      {"abc", 3, false, kit::kFieldString, {keys::kBackspace, keys::kBackspace}, "a", 1},
      {"abc", 3, false, kit::kFieldString, {keys::kHome, keys::kDel}, "bc", 0},
      {"abc", 1, false, kit::kFieldString, {keys::kLeft, keys::kLeft, 'z'}, "zabc", 1},
      {"abc", 2, false, kit::kFieldString, {keys::kRight, keys::kRight, 'z'}, "abcz", 4},
      {"12345678", 8, false, kit::kFieldString, {'9', '0'}, "12345678", 8},  // full at width 8
      {"100", 0, true, kit::kFieldInt, {'-', '7', 'x', '-'}, "-7", 2},
      {"2.5", 3, false, kit::kFieldDouble, {'e', '-', '1', 'q'}, "2.5e-1", 6},
      {"Y", 0, true, kit::kFieldYesNo, {'n'}, "N", 0},
      {"N", 0, true, kit::kFieldYesNo, {'t', 'q'}, "Y", 0},
      {"N", 0, true, kit::kFieldYesNo, {'1'}, "Y", 0},
      {"Y", 0, true, kit::kFieldYesNo, {'F'}, "N", 0},
      {"break.1", 4, false, kit::kFieldString, {keys::ctrl('u'), 'x'}, "x", 1},  // Ctrl-U empties
      {"99zzz", 0, true, kit::kFieldInt, {keys::ctrl('u'), '7'}, "7", 1},
      {"Y", 0, true, kit::kFieldYesNo, {keys::ctrl('u')}, "Y", 0},  // no empty yes/no
  };
  for (const Case& c : cases) {
    kit::FieldEdit e{c.text, c.pos, c.fresh};
    for (int k : c.keys) {
      // The state carries over from key to key. Results are not checked here, since some cases
      // include keys that are refused.
      kit::field_edit_key(e, c.type, 8, k);
    }
    EXPECT_EQ(e.text, c.want) << "from " << c.text << " type " << c.type;
    EXPECT_EQ(e.pos, c.want_pos) << "from " << c.text << " type " << c.type;
  }
}

TEST(KitFieldEdit, RefusesWhatTheTypeCannotHold) {
  kit::FieldEdit e{"12", 2, false};
  EXPECT_EQ(kit::field_edit_key(e, kit::kFieldInt, 5, 'a'), kit::EditResult::kRefused);
  // A minus is refused here because the cursor stands after the digits; at the start of a number
  // it is taken.
  EXPECT_EQ(kit::field_edit_key(e, kit::kFieldInt, 5, '-'), kit::EditResult::kRefused);
  EXPECT_EQ(kit::field_edit_key(e, kit::kFieldYesNo, 1, 'x'), kit::EditResult::kRefused);
  // A key that is no edit has its own result, so a caller can tell it from a refused character.
  EXPECT_EQ(kit::field_edit_key(e, kit::kFieldInt, 5, keys::kF1), kit::EditResult::kNotAnEdit);
  EXPECT_EQ(e.text, "12");
}

// A form of three fields: a string, an int and a yes/no, with callbacks that
// record what they see.
struct FormFixture {
  std::string name = "break.1";
  int count = 100;
  int flag = 1;
  std::unique_ptr<kit::TRANSACTION> tp = kit::vpreload(3, 0, nullptr);
  int w = -1;
  testing_console::FakeConsole* fake = nullptr;

  // The callbacks capture nothing, so their records are static and the constructor has to empty
  // them for each form.
  static inline std::vector<std::pair<int, int>> entered;  // (cur_fld, thiskey)
  static inline std::vector<int> validated;                // fields passed
  static inline std::string refused;                       // a name fld_valfn refuses

  FormFixture() {
    fake = &fresh_kit();
    entered.clear();
    validated.clear();
    refused = "bad";
    w = kit::vcreat(3, 30, 0x0B, 0);
    kit::visible(w, 1, 1);
    for (auto& f : tp->def) {
      f.use_ext = 1;
    }
    // The form works on the addresses of name, count and flag, so the fixture must stay in place
    // while the form is used. Each field starts right after its prompt: "name =" is six characters
    // from column 1, so its text begins at column 7, and that of "count =" at column 8.
    kit::vdeffld(tp.get(), 0, kit::kFieldString, 0, 1, "name =", -1, 10, nullptr, &name, 0);
    kit::vdeffld(tp.get(), 1, kit::kFieldInt, 1, 1, "count =", -1, 5, nullptr, &count, 0);
    kit::vdeffld(tp.get(), 2, kit::kFieldYesNo, 2, 1, "flag =", -1, 1, nullptr, &flag, 0);
    // Runs on entering a field; thiskey is the key that led there, 0 for the first field.
    tp->fld_setfn = [](kit::TRANSACTION* t) {
      entered.emplace_back(t->cur_fld, t->thiskey);
      return 0;
    };
    // Returning 0 keeps the cursor in the field. The value is read through data, so the typed text
    // is already stored when this runs.
    tp->fld_valfn = [](kit::TRANSACTION* t) {
      return t->cur_fld == 0 && *static_cast<std::string*>(t->def[0].data) == refused ? 0 : 1;
    };
    // Runs once a field has passed fld_valfn, so a refused field is not recorded.
    tp->fld_valid = [](kit::TRANSACTION* t) {
      validated.push_back(t->cur_fld);
      return 1;
    };
  }
  int read(std::vector<int> keys) {
    fake->keys.assign(keys.begin(), keys.end());
    return kit::vread(tp.get(), w, 1);
  }
};

TEST(KitForms, MovesBetweenFieldsAndRunsCallbacks) {
  FormFixture f;
  EXPECT_EQ(f.read({keys::kDown, keys::kEnter, keys::kTab, keys::kUp, keys::kCtrlEnter}), 0);
  using P = std::pair<int, int>;
  // Tab from the last field goes round to the first, and Up from the first to the last.
  EXPECT_EQ(FormFixture::entered,
            (std::vector<P>{
                {0, 0}, {1, keys::kDown}, {2, keys::kEnter}, {0, keys::kTab}, {2, keys::kUp}}));
  // The last 2 comes from Ctrl-Enter: ending the form validates the current field as well.
  EXPECT_EQ(FormFixture::validated, (std::vector<int>{0, 1, 2, 0, 2}));
}

TEST(KitForms, EditsAreStoredWhenTheFieldIsLeft) {
  FormFixture f;
  EXPECT_EQ(f.read({'r', 'u', 'n', keys::kDown, '4', '2', keys::kDown, 'n', keys::kCtrlEnter}), 0);
  EXPECT_EQ(f.name, "run");
  EXPECT_EQ(f.count, 42);
  EXPECT_EQ(f.flag, 0);
  EXPECT_EQ(row(0), " name =run");
  EXPECT_EQ(row(1), " count =42");
  EXPECT_EQ(row(2), " flag =N");
}

TEST(KitForms, EndsWithCtrlEnterF10OrEsc) {
  struct Case {
    int key;
    int result;
    const char* name;  // the name after typing "x" then the key
  } cases[] = {{keys::kCtrlEnter, 0, "x"},
               {keys::ctrl('j'), 0, "x"},
               {keys::kF10, 0, "x"},
               {keys::kEsc, 1, "break.1"}};
  for (const Case& c : cases) {
    FormFixture f;
    // Esc drops the edit in progress: the stored name stays and the screen shows it again.
    EXPECT_EQ(f.read({'x', c.key}), c.result) << "key " << c.key;
    EXPECT_EQ(f.name, c.name) << "key " << c.key;
    EXPECT_EQ(row(0), std::string(" name =") + c.name) << "key " << c.key;
  }
}

TEST(KitForms, RefusedFieldKeepsTheCursor) {
  FormFixture f;
  // "bad" is refused on Down and on Ctrl-Enter; the cursor stays, and after
  // fixing the text the form moves on.
  EXPECT_EQ(f.read({'b', 'a', 'd', keys::kDown, keys::kCtrlEnter, keys::kBackspace, 'g',
                    keys::kDown, keys::kEsc}),
            1);
  // Esc gives up only the field it is pressed in; the name was stored when Down left it.
  EXPECT_EQ(f.name, "bag");
  using P = std::pair<int, int>;
  // The two refusals cause no new entry, and Esc leaves field 1 without validating it.
  EXPECT_EQ(FormFixture::entered, (std::vector<P>{{0, 0}, {1, keys::kDown}}));
  EXPECT_EQ(FormFixture::validated, (std::vector<int>{0}));
  const auto& s = kit::screen();
  EXPECT_FALSE(s.cursor_shown) << "vread hides the cursor when it ends";
}

TEST(KitForms, ShowsTheFieldUnderTheCursorInTheSelectedColours) {
  FormFixture f;
  f.fake->keys = {keys::kDown};
  // The read after Down finds no key and throws, leaving the screen as it was while field 1 waited
  // for input.
  EXPECT_THROW(kit::vread(f.tp.get(), f.w, 1), std::runtime_error);
  const auto& s = kit::screen();
  EXPECT_EQ(s.at(0, 1).attr, kit::vde_curr.prm_norm[0]);
  EXPECT_EQ(s.at(1, 1).attr, kit::vde_curr.prm_sel[0]);
  EXPECT_EQ(s.at(1, 8).attr, kit::vde_curr.fld_sel[0]);
  EXPECT_EQ(s.at(0, 7).attr, kit::vde_curr.fld_norm[0]);
  EXPECT_TRUE(s.cursor_shown);
  EXPECT_EQ(s.cursor_row, 1);
  EXPECT_EQ(s.cursor_col, 8);
}

TEST(KitForms, RefreshShowsFieldsThatCallbacksRewrote) {
  // Leaving field 0 rewrites the count; Up goes on to field 2, so field 1 is
  // not entered and shows the new value only when it is marked refresh.
  for (int marked : {0, 1}) {
    FormFixture f;
    f.tp->def[1].refresh = marked;
    f.tp->fld_valid = [](kit::TRANSACTION* t) {
      *static_cast<int*>(t->def[1].data) = 7;
      return 1;
    };
    f.fake->keys = {keys::kUp};
    EXPECT_THROW(kit::vread(f.tp.get(), f.w, 1), std::runtime_error);
    EXPECT_EQ(row(1), marked ? " count =7" : " count =100") << "marked " << marked;
    // The value changes behind the form's back; vfldrfsh repaints it only if the field is marked,
    // so the unmarked one still shows 100.
    f.count = 8;
    kit::vfldrfsh(f.tp.get());
    EXPECT_EQ(row(1), marked ? " count =8" : " count =100") << "marked " << marked;
  }
}

TEST(KitForms, KeySourceCanBeReplaced) {
  FormFixture f;
  static const char* feed = nullptr;
  static int replay = 0;
  // Like a pick list: on entering field 1 with Down, type "55" and replay Down.
  f.tp->fld_setfn = [](kit::TRANSACTION* t) {
    if (t->cur_fld == 1) {
      feed = "55";
      replay = t->thiskey;
      // From here the field's keys come from this function and not from the console queue.
      t->inp_get = [](kit::FIELD*, kit::TRANSACTION* tt) -> unsigned {
        if (*feed != '\0') {
          return static_cast<unsigned char>(*feed++);
        }
        // The console has to be the source again before Down is replayed, or the queued Ctrl-Enter
        // would never be read.
        tt->inp_get = kit::vgetkey;
        return static_cast<unsigned>(replay);
      };
    }
    return 0;
  };
  // The first Down enters field 1, "55" replaces 100, the replayed Down moves to field 2 and
  // Ctrl-Enter ends there.
  EXPECT_EQ(f.read({keys::kDown, keys::kCtrlEnter}), 0);
  EXPECT_EQ(f.count, 55);
  EXPECT_EQ(f.tp->cur_fld, 2);
}

}  // namespace
