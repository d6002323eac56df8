#include <QApplication>
#include <QMenu>
#include <QTreeWidget>

#include "details/plate_drawing.h"
#include "ranges/range_view.h"
#include "tests/support/file_limit.h"
#include "tests/support/files.h"
#include "tests/support/form_fixture.h"

// The plate details and the shortlist as a user reaches them: from the rows of
// every list, with the keys, the row menu and the mouse, and back again.

namespace {

const QByteArray kSearchReply =
    "<results><info/><info/>"
    R"(<p a="-1" s="1" n="40" l="250" h="999" e="d" c="ROS _" m="ROS _" d=""/>)"
    R"(<p a="-1" s="1" n="1" l="2600" e="d" c="ROS 3" m="ROS 3" d="https://dvla.example/ros3"/>)"
    R"(<p a="-1" s="1" n="1" l="499" e="t" c="RO62 SEE" m="RO62 SEE" d="https://trader.example/ro62"/>)"
    R"(<p a="-1" s="1" n="1" l="850.5" e="e" c="ROSE 1" m="ROSE 1" d="https://ebay.example/rose1"/>)"
    "</results>";

const QByteArray kRangePage =
    "<range><x/><y/>"
    R"(<p m="ROS 1" h="411" e="d" d="https://dvla.example/ros1"/>)"
    R"(<p m="ROS 2" h="412" e="d" d="https://dvla.example/ros2"/>)"
    "</range>";

const QByteArray kCategories = R"(<cats><node label="Food" icon="iFood"><node label="Fruit"/></node></cats>)";
const QByteArray kInterestingPlates =
    R"(<list><p plate="AB12 CDE" price_text="£1,250" source="dvla" destination="https://dvla.example/ab"/></list>)";

// The vehicle-age list as the service words it: oldest first, a year letter's
// row names its format, a current identifier's row ends with it.
const QByteArray kAgeList = R"x(<ages current_index="7" list_item_index="8">)x"
                            R"x(<age label="Before 1963 (dateless only)" code="-"/>)x"
                            R"x(<age label="1963 (A suffix)" code="A"/>)x"
                            R"x(<age label="1965 (C suffix)" code="C"/>)x"
                            R"x(<age label="1983-84 (A prefix)" code="A"/>)x"
                            R"x(<age label="1985-86 (C prefix)" code="C"/>)x"
                            R"x(<age label="Mar - Aug 2012 (12)" code="12"/>)x"
                            R"x(<age label="Sep 2012 - Feb 2013 (62)" code="62"/>)x"
                            R"x(<age label="Mar - Aug 2025 (25)" code="25"/>)x"
                            R"x(<age label="Sep 2025 - Feb 2026 (75)" code="75"/>)x"
                            "</ages>";

// The records of a CSV text (RFC 4180: quoted fields, doubled quotes, CRLF).
std::vector<QStringList> ParseCsv(const QString& text) {
  std::vector<QStringList> records;
  QStringList record;
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (quoted) {
      if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
        field += c;
        ++i;
      } else if (c == QLatin1Char('"')) {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == QLatin1Char('"')) {
      quoted = true;
    } else if (c == QLatin1Char(',')) {
      record << field;
      field.clear();
    } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
      record << field;
      records.push_back(record);
      record.clear();
      field.clear();
      ++i;
    } else {
      field += c;
    }
  }
  if (!field.isEmpty() || !record.isEmpty()) records.push_back(record << field);
  return records;
}

}  // namespace

class DetailsWindowTest : public FormTest {
 protected:
  void SetUp() override {
    fake.script("age_data.php", {200, kAgeList});
    fake.script("rmsearch_beta.php", {200, kSearchReply});
    fake.script("getcats.php", {200, kCategories});
    fake.script("getinteresting.php", {200, kInterestingPlates});
  }

  void SearchRose() {
    SearchByHand(QStringLiteral("ROSE"));
    ASSERT_TRUE(
        WaitFor([&] { return Search(*form).searchView() == SearchView::Results && !Overlay(*form).isShown(); }));
  }

  // A tap on the range row of the results, and its first page loaded.
  void OpenRange() {
    // Each range opened is served from its first page.
    fake.scriptSequence("getrange.php", {{200, kRangePage}, {200, "<range/>"}});
    ResultRow* group = Row(Find<PlateList>("ListBox1"), QStringLiteral("ROS _"));
    ASSERT_NE(group, nullptr);
    Click(group);
    PlateList* range = Find<PlateList>("rangeList");
    ASSERT_TRUE(WaitFor([&] {
      return Search(*form).searchView() == SearchView::Range && range->count() == 2 &&
             !Search(*form).range().rangeLoading() && !Overlay(*form).isShown();
    }));
  }

  // The Dictionary tab with the dateless interesting plates listed.
  void ListInterestingPlates() {
    ChooseTab(form.get(), MainTab::Dictionary);
    auto* tree = Find<QTreeWidget>("dictTreeView");
    ASSERT_NE(tree, nullptr);
    ASSERT_GT(tree->topLevelItemCount(), 0);
    QTreeWidgetItem* interesting = tree->topLevelItem(0);
    ASSERT_EQ(interesting->text(0), QStringLiteral("Interesting Plates"));
    for (QTreeWidgetItem* item : {interesting, interesting->child(1)}) {
      tree->scrollToItem(item);
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    ASSERT_TRUE(WaitFor([&] { return Find<PlateList>("catListBox")->count() == 1 && !Overlay(*form).isShown(); }));
  }

  static ResultRow* Row(PlateList* list, const QString& registration) {
    if (!list) return nullptr;
    for (ResultRow* row : list->rows()) {
      if (row->data().registration() == registration) return row;
    }
    return nullptr;
  }

  // The keyboard on `list`, its highlight moved down to `row` and Alt+Enter pressed.
  void AltEnterOn(PlateList* list, ResultRow* row) {
    ASSERT_NE(list, nullptr);
    ASSERT_NE(row, nullptr);
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(list->hasFocus());
    Key(Qt::Key_Home);
    while (list->highlightedRow() >= 0 && list->rows().at(list->highlightedRow()) != row &&
           list->highlightedRow() < list->count() - 1) {
      Key(Qt::Key_Down);
    }
    ASSERT_TRUE(row->isHighlighted());
    Key(Qt::Key_Return, Qt::AltModifier);
  }

  // A right click on `row` through the window, and the menu it pops up.
  QMenu* RightClick(QWidget* row) {
    if (!row) return nullptr;
    const QPoint at = row->mapTo(form.get(), row->rect().center());
    QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, at);
    QMenu* menu = nullptr;
    WaitFor(
        [&] {
          menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
          return menu && menu->isVisible();
        },
        3000);
    return menu;
  }

  static QStringList ActionTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions()) texts << a->text();
    return texts;
  }

  // `text` chosen in an open menu with the arrow keys and Enter.
  static void ChooseByKeys(QMenu* menu, const QString& text) {
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(ActionTexts(menu).contains(text)) << ActionTexts(menu).join(QStringLiteral(", ")).toStdString();
    for (qsizetype i = 0; i <= menu->actions().size(); ++i) {
      if (menu->activeAction() && menu->activeAction()->text() == text) break;
      QTest::keyClick(menu, Qt::Key_Down);
    }
    ASSERT_NE(menu->activeAction(), nullptr);
    ASSERT_EQ(menu->activeAction()->text(), text);
    QTest::keyClick(menu, Qt::Key_Return);
    Pump(20);
  }

  // Details asked for on a row of `list`, by Alt+Enter or by the row menu.
  enum class Way { AltEnter, Menu };
  void OpenDetails(PlateList* list, const QString& registration, Way way) {
    ResultRow* row = Row(list, registration);
    ASSERT_NE(row, nullptr) << registration.toStdString();
    if (way == Way::AltEnter) {
      AltEnterOn(list, row);
    } else {
      ChooseByKeys(RightClick(row), QStringLiteral("Details"));
    }
    ASSERT_TRUE(WaitFor([&] { return Search(*form).searchView() == SearchView::Details; }, 2000))
        << registration.toStdString();
  }

  QString ShortlistPath() const {
    return QDir(platform.docs.path()).filePath(QStringLiteral("tarnwick_shortlist.ini"));
  }
  QString ShortlistCaption() { return CardCaption(Find<RoundedCard>("PlateDetailsShortlistCard"))->text(); }
  QString FormShortlistCaption() { return CardCaption(Find<RoundedCard>("ShortlistCard"))->text(); }

  // The lines of the shortlist file, without line ends.
  QStringList ShortlistFileLines() const {
    QStringList lines;
    for (const QString& line : QString::fromUtf8(ReadBytes(ShortlistPath())).split(QLatin1Char('\n'))) {
      if (!line.trimmed().isEmpty()) lines << line.trimmed();
    }
    return lines;
  }

  // The colour of a plate drawing's face just inside its left edge, clear of the characters.
  static QColor PlateFace(QWidget* plate) {
    const QImage image = plate->grab().toImage();
    const double scale = std::min(plate->width() / kPlateWidthMm, plate->height() / kPlateHeightMm);
    const int left = static_cast<int>((plate->width() - kPlateWidthMm * scale) / 2 + 12 * scale);
    return image.pixelColor(left, plate->height() / 2);
  }
};

// ---- details from every list ------------------------------------------------------

TEST_F(DetailsWindowTest, DetailsOpenFromEveryKindOfListAndBackLeadsToIt) {
  enum class From { Results, Range, Dictionary };
  enum class Back { Esc, AltLeft, TabCaption };
  const struct {
    From from;
    Way way;
    Back back;
    QString registration;
    QString misSpacing;  // empty: no warning shown
    QString format;
    QString fit;  // empty: no fit line shown
    QString cost;
  } cases[] = {
      {From::Results, Way::AltEnter, Back::Esc, QStringLiteral("ROS 3"),
       QStringLiteral("ROS 3 as drawn here is legal. Closing its gap to read ROSE (ROS3) would be mis-spacing: an "
                      "offence with a fine of up to £1,000, and the registration can be withdrawn."),
       QStringLiteral("Dateless"), QStringLiteral("Fits any vehicle"),
       QStringLiteral("£2,600.00, including VAT and the £80 DVLA assignment fee")},
      {From::Results, Way::Menu, Back::AltLeft, QStringLiteral("RO62 SEE"),
       QString(),  // hiding 62 is not a matter of spacing
       QStringLiteral("Current format, age identifier 62"),
       QStringLiteral("Fits vehicles first registered on or after 1 September 2012"),
       QStringLiteral("£499.00 as listed: the seller's terms say whether VAT and the £80 DVLA fee are included")},
      // The word reads as a whole group: nothing to warn about.
      {From::Results, Way::AltEnter, Back::TabCaption, QStringLiteral("ROSE 1"), QString(),
       QStringLiteral("Format not recognised"), QString(),
       QStringLiteral("£850.50 as listed: the seller's terms say whether VAT and the £80 DVLA fee are included")},
      {From::Range, Way::AltEnter, Back::Esc, QStringLiteral("ROS 2"),
       QString(),  // ROS2 does not read as ROSE whatever its spacing
       QStringLiteral("Dateless"), QStringLiteral("Fits any vehicle"),
       QStringLiteral("£412.00, including VAT and the £80 DVLA assignment fee")},
      {From::Range, Way::Menu, Back::TabCaption, QStringLiteral("ROS 1"), QString(), QStringLiteral("Dateless"),
       QStringLiteral("Fits any vehicle"), QStringLiteral("£411.00, including VAT and the £80 DVLA assignment fee")},
      // An interesting plate was found for no word.
      {From::Dictionary, Way::AltEnter, Back::Esc, QStringLiteral("AB12 CDE"), QString(),
       QStringLiteral("Current format, age identifier 12"),
       QStringLiteral("Fits vehicles first registered on or after 1 March 2012"),
       QStringLiteral("£1,250.00, including VAT and the £80 DVLA assignment fee")},
      {From::Dictionary, Way::Menu, Back::TabCaption, QStringLiteral("AB12 CDE"), QString(),
       QStringLiteral("Current format, age identifier 12"),
       QStringLiteral("Fits vehicles first registered on or after 1 March 2012"),
       QStringLiteral("£1,250.00, including VAT and the £80 DVLA assignment fee")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.registration.toStdString() + (c.way == Way::Menu ? " by the row menu" : " by Alt+Enter"));
    StartActive();
    PlateList* list = nullptr;
    switch (c.from) {
      case From::Results:
        SearchRose();
        list = Find<PlateList>("ListBox1");
        break;
      case From::Range:
        SearchRose();
        OpenRange();
        list = Find<PlateList>("rangeList");
        break;
      case From::Dictionary:
        ListInterestingPlates();
        list = Find<PlateList>("catListBox");
        break;
    }
    if (HasFatalFailure()) return;
    const SearchView before = Search(*form).searchView();
    const int tabBefore = CurrentTab(form.get());
    const size_t rangePages = fake.count("getrange.php");

    OpenDetails(list, c.registration, c.way);
    if (HasFatalFailure()) return;
    EXPECT_EQ(CurrentTab(form.get()), static_cast<int>(MainTab::Search));
    EXPECT_TRUE(Find("plateDetails")->isVisible());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(Find<QLabel>("PlateDetailsTitle")->text(), c.registration);
    for (const char* side : {"FrontPlate", "RearPlate"}) {
      auto* plate = Find<PlateDrawing>(side);
      ASSERT_NE(plate, nullptr);
      EXPECT_TRUE(plate->isVisible()) << side;
      EXPECT_EQ(plate->registration(), c.registration) << side;
    }
    // White at the front, yellow at the rear.
    EXPECT_EQ(PlateFace(Find("FrontPlate")), QColor(255, 255, 255));
    EXPECT_EQ(PlateFace(Find("RearPlate")), QColor(0xFF, 0xD2, 0x1F));
    auto* misSpacing = Find<QLabel>("PlateDetailsMisSpacing");
    EXPECT_EQ(misSpacing->isVisible(), !c.misSpacing.isEmpty());
    if (!c.misSpacing.isEmpty()) {
      EXPECT_EQ(misSpacing->text(), c.misSpacing);
    }
    EXPECT_EQ(Find<QLabel>("PlateDetailsFormat")->text(), c.format);
    EXPECT_EQ(Find<QLabel>("PlateDetailsFit")->isVisible(), !c.fit.isEmpty());
    if (!c.fit.isEmpty()) {
      EXPECT_EQ(Find<QLabel>("PlateDetailsFit")->text(), c.fit);
    }
    EXPECT_EQ(Find<QLabel>("PlateDetailsCost")->text(), c.cost);
    for (const char* plain :
         {"PlateDetailsTitle", "PlateDetailsMisSpacing", "PlateDetailsFormat", "PlateDetailsFit", "PlateDetailsCost"}) {
      EXPECT_EQ(Find<QLabel>(plain)->textFormat(), Qt::PlainText) << plain;
    }
    EXPECT_EQ(ShortlistCaption(), QStringLiteral("Add to shortlist"));

    switch (c.back) {
      case Back::Esc:
        Key(Qt::Key_Escape);
        break;
      case Back::AltLeft:
        Key(Qt::Key_Left, Qt::AltModifier);
        break;
      case Back::TabCaption:
        EXPECT_EQ(Find<QTabWidget>("mainTabWindow")->tabText(0), QStringLiteral("‹ Back"));
        ChooseTab(form.get(), MainTab::Search);
        break;
    }
    EXPECT_TRUE(WaitFor([&] { return CurrentTab(form.get()) == tabBefore; }, 2000));
    Pump(20);
    EXPECT_EQ(CurrentTab(form.get()), tabBefore);
    EXPECT_EQ(Search(*form).searchView(), before);
    EXPECT_TRUE(list->isVisible());
    EXPECT_NE(Row(list, c.registration), nullptr);  // the same rows, not loaded again
    EXPECT_EQ(fake.count("getrange.php"), rangePages);
    EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(platform.opened.isEmpty());
  }
}

TEST_F(DetailsWindowTest, ARangeRowHasNoDetails) {
  StartActive();
  SearchRose();
  PlateList* list = Find<PlateList>("ListBox1");
  ResultRow* group = Row(list, QStringLiteral("ROS _"));
  ASSERT_NE(group, nullptr);

  AltEnterOn(list, group);
  Pump(20);
  EXPECT_EQ(Search(*form).searchView(), SearchView::Results);
  EXPECT_EQ(fake.count("getrange.php"), 0u);

  QMenu* menu = RightClick(group);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(ActionTexts(menu), (QStringList{QStringLiteral("Copy registration"), QStringLiteral("Show plates")}));
  QTest::keyClick(menu, Qt::Key_Escape);
  EXPECT_TRUE(WaitFor([&] { return !QApplication::activePopupWidget(); }, 2000));
  EXPECT_EQ(Search(*form).searchView(), SearchView::Results);

  // A single plate's menu offers them.
  menu = RightClick(Row(list, QStringLiteral("ROS 3")));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(ActionTexts(menu), (QStringList{QStringLiteral("Copy registration"), QStringLiteral("Open listing"),
                                            QStringLiteral("Details")}));
  QTest::keyClick(menu, Qt::Key_Escape);
}

// ---- the shortlist -------------------------------------------------------------------

TEST_F(DetailsWindowTest, TheShortlistButtonAndCtrlDKeepAndDropThePlate) {
  enum class Toggle { Card, CtrlD };
  StartActive();
  SearchRose();
  PlateList* results = Find<PlateList>("ListBox1");
  for (Toggle toggle : {Toggle::Card, Toggle::CtrlD}) {
    SCOPED_TRACE(toggle == Toggle::Card ? "by the button" : "by Ctrl+D");
    const auto press = [&] {
      if (toggle == Toggle::Card) {
        Click(Find("PlateDetailsShortlistCard"));
      } else {
        Key(Qt::Key_D, Qt::ControlModifier);
      }
    };
    OpenDetails(results, QStringLiteral("ROS 3"), Way::AltEnter);
    if (HasFatalFailure()) return;
    ASSERT_EQ(ShortlistCaption(), QStringLiteral("Add to shortlist"));

    press();
    EXPECT_EQ(ShortlistCaption(), QStringLiteral("Remove from shortlist"));
    EXPECT_EQ(Find("PlateDetailsShortlistCard")->accessibleName(), QStringLiteral("Remove from shortlist"));
    const QStringList kept = ShortlistFileLines();
    for (const char* line : {"[Shortlist]", "Count=1", "Registration0=ROS 3", "Word0=ROSE", "Price0=£2,600.00",
                             "Source0=DVLA", "Link0=https://dvla.example/ros3", "Saved0=2026-01-01"}) {
      EXPECT_TRUE(kept.contains(QString::fromUtf8(line)))
          << line << " in " << kept.join(QStringLiteral(" | ")).toStdString();
    }
    EXPECT_EQ(FormShortlistCaption(), QStringLiteral("Shortlist (1)"));

    Key(Qt::Key_Escape);
    ASSERT_EQ(Search(*form).searchView(), SearchView::Results);
    for (ResultRow* row : results->rows()) {
      EXPECT_EQ(HasShortlistMark(row), row->data().registration() == QStringLiteral("ROS 3"))
          << row->data().registration().toStdString();
    }

    OpenDetails(results, QStringLiteral("ROS 3"), Way::Menu);
    if (HasFatalFailure()) return;
    EXPECT_EQ(ShortlistCaption(), QStringLiteral("Remove from shortlist"));
    press();
    EXPECT_EQ(ShortlistCaption(), QStringLiteral("Add to shortlist"));
    EXPECT_TRUE(ShortlistFileLines().contains(QStringLiteral("Count=0")));
    EXPECT_FALSE(ShortlistFileLines().join(QLatin1Char('\n')).contains(QStringLiteral("ROS 3")));
    EXPECT_EQ(FormShortlistCaption(), QStringLiteral("Shortlist"));
    Key(Qt::Key_Escape);
    for (ResultRow* row : results->rows())
      EXPECT_FALSE(HasShortlistMark(row)) << row->data().registration().toStdString();
  }
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral(" / ")).toStdString();
}

TEST_F(DetailsWindowTest, TheStarFollowsTheShortlistInEveryList) {
  StartActive();
  ListInterestingPlates();
  PlateList* dictionary = Find<PlateList>("catListBox");
  ChooseTab(form.get(), MainTab::Search);
  SearchRose();
  OpenRange();
  PlateList* range = Find<PlateList>("rangeList");

  OpenDetails(range, QStringLiteral("ROS 2"), Way::AltEnter);
  Click(Find("PlateDetailsShortlistCard"));
  Key(Qt::Key_Escape);
  ASSERT_EQ(Search(*form).searchView(), SearchView::Range);
  EXPECT_TRUE(HasShortlistMark(Row(range, QStringLiteral("ROS 2"))));
  EXPECT_FALSE(HasShortlistMark(Row(range, QStringLiteral("ROS 1"))));

  ChooseTab(form.get(), MainTab::Dictionary);
  OpenDetails(dictionary, QStringLiteral("AB12 CDE"), Way::Menu);
  Click(Find("PlateDetailsShortlistCard"));
  EXPECT_TRUE(HasShortlistMark(Row(dictionary, QStringLiteral("AB12 CDE"))));

  // Removed from the shortlist view, the plate loses its star where it is listed.
  Key(Qt::Key_B, Qt::ControlModifier);
  ASSERT_EQ(Search(*form).searchView(), SearchView::Shortlist);
  auto* shortlist = Find<PlateList>("ShortlistList");
  ASSERT_EQ(shortlist->count(), 2);
  shortlist->setFocus(Qt::TabFocusReason);
  Key(Qt::Key_Home);
  ASSERT_EQ(shortlist->rows()[0]->data().registration(), QStringLiteral("AB12 CDE"));
  Key(Qt::Key_Delete);
  EXPECT_FALSE(HasShortlistMark(Row(dictionary, QStringLiteral("AB12 CDE"))));
  EXPECT_EQ(shortlist->count(), 1);
  EXPECT_TRUE(HasShortlistMark(Row(range, QStringLiteral("ROS 2"))));
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral(" / ")).toStdString();
}

// The service may write a mark without its legal space; the plate is the same one.
TEST_F(DetailsWindowTest, ARowThatWritesTheRegistrationWithoutItsSpaceIsStarredToo) {
  fake.script("rmsearch_beta.php",
              {200,
               "<results><info/><info/>"
               R"(<p a="-1" s="1" n="1" l="2600" e="d" c="ROS3" m="ROS3" d="https://dvla.example/ros3"/>)"
               R"(<p a="-1" s="1" n="1" l="900" e="d" c="ROS4" m="ROS4" d="https://dvla.example/ros4"/>)"
               "</results>"});
  StartActive();
  SearchRose();
  PlateList* results = Find<PlateList>("ListBox1");
  OpenDetails(results, QStringLiteral("ROS3"), Way::AltEnter);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Find<QLabel>("PlateDetailsTitle")->text(), QStringLiteral("ROS 3"));
  Key(Qt::Key_D, Qt::ControlModifier);
  EXPECT_TRUE(ShortlistFileLines().contains(QStringLiteral("Registration0=ROS 3")));
  EXPECT_TRUE(HasShortlistMark(Row(results, QStringLiteral("ROS3"))));
  EXPECT_FALSE(HasShortlistMark(Row(results, QStringLiteral("ROS4"))));

  Key(Qt::Key_B, Qt::ControlModifier);
  auto* list = Find<PlateList>("ShortlistList");
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->rows()[0]->data().registration(), QStringLiteral("ROS 3"));
  list->setFocus(Qt::TabFocusReason);
  Key(Qt::Key_Delete);
  EXPECT_EQ(list->count(), 0);
  EXPECT_FALSE(HasShortlistMark(Row(results, QStringLiteral("ROS3"))));
}

TEST_F(DetailsWindowTest, TheShortlistIsThereInTheNextWindow) {
  StartActive();
  SearchRose();
  OpenDetails(Find<PlateList>("ListBox1"), QStringLiteral("ROS 3"), Way::AltEnter);
  Click(Find("PlateDetailsShortlistCard"));
  ASSERT_TRUE(QFile::exists(ShortlistPath()));

  form.reset();
  StartActive();
  EXPECT_EQ(FormShortlistCaption(), QStringLiteral("Shortlist (1)"));
  EXPECT_EQ(Find("ShortlistCard")->accessibleName(), QStringLiteral("Shortlist, 1 plate"));
  Key(Qt::Key_B, Qt::ControlModifier);
  ASSERT_EQ(Search(*form).searchView(), SearchView::Shortlist);
  EXPECT_EQ(Find<QLabel>("ShortlistTitle")->text(), QStringLiteral("Shortlist (1)"));
  auto* list = Find<PlateList>("ShortlistList");
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->rows()[0]->data().registration(), QStringLiteral("ROS 3"));
  EXPECT_EQ(list->rows()[0]->data().lowText, QStringLiteral("£2,600.00"));
  EXPECT_EQ(list->rows()[0]->data().countText, QStringLiteral("For ROSE"));
  EXPECT_TRUE(list->rows()[0]->accessibleName().endsWith(QStringLiteral(", kept for ROSE on 1 Jan 2026")))
      << list->rows()[0]->accessibleName().toStdString();
  EXPECT_EQ(list->rows()[0]->toolTip(), QStringLiteral("Kept for ROSE on 1 Jan 2026"));
  // Built the first time it is opened, the list knew its width before its rows:
  // the price column is as wide as a row of that width has it.
  const RowElement* holder = list->rows()[0]->element(QStringLiteral("ResultRightHolder"));
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(list->rows()[0]->width(), list->width());
  EXPECT_DOUBLE_EQ(holder->design.width(), ResultHolderWidth(list->width()));

  // Its row opens the details with the word it was kept for.
  Click(list->rows()[0]);
  ASSERT_EQ(Search(*form).searchView(), SearchView::Details);
  EXPECT_EQ(Find<QLabel>("PlateDetailsTitle")->text(), QStringLiteral("ROS 3"));
  EXPECT_TRUE(Find("PlateDetailsMisSpacing")->isVisible());
  EXPECT_EQ(Find<QLabel>("PlateDetailsCost")->text(),
            QStringLiteral("£2,600.00, including VAT and the £80 DVLA assignment fee"));
  EXPECT_EQ(ShortlistCaption(), QStringLiteral("Remove from shortlist"));
  // A search run in the new window stars the kept plate from the start.
  Key(Qt::Key_Escape);
  EXPECT_EQ(Search(*form).searchView(), SearchView::Shortlist);
  Key(Qt::Key_Escape);
  EXPECT_EQ(Search(*form).searchView(), SearchView::Form);
  SearchRose();
  EXPECT_TRUE(HasShortlistMark(Row(Find<PlateList>("ListBox1"), QStringLiteral("ROS 3"))));
  EXPECT_FALSE(HasShortlistMark(Row(Find<PlateList>("ListBox1"), QStringLiteral("RO62 SEE"))));
}

TEST_F(DetailsWindowTest, TheShortlistOpensFromTheFormOrCtrlBAndDeleteRemovesTheHighlightedRow) {
  StartActive();
  SearchRose();
  PlateList* results = Find<PlateList>("ListBox1");
  for (const char* reg : {"ROS 3", "RO62 SEE"}) {
    OpenDetails(results, QLatin1String(reg), Way::AltEnter);
    if (HasFatalFailure()) return;
    Click(Find("PlateDetailsShortlistCard"));
    Key(Qt::Key_Escape);
  }
  PlateList* list = nullptr;  // the shortlist is built when first opened
  const struct {
    const char* how;
    std::function<void()> open;
    SearchView back;
  } ways[] = {
      {"the form's button",
       [&] {
         Key(Qt::Key_Escape);  // results to the form
         ASSERT_EQ(Search(*form).searchView(), SearchView::Form);
         Click(Find("ShortlistCard"));
       },
       SearchView::Form},
      {"Ctrl+B on the form", [&] { Key(Qt::Key_B, Qt::ControlModifier); }, SearchView::Form},
      {"Ctrl+B on another tab",
       [&] {
         ChooseTab(form.get(), MainTab::Dictionary);
         Key(Qt::Key_B, Qt::ControlModifier);
       },
       SearchView::Form},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    w.open();
    ASSERT_EQ(CurrentTab(form.get()), static_cast<int>(MainTab::Search));
    ASSERT_EQ(Search(*form).searchView(), SearchView::Shortlist);
    list = Find<PlateList>("ShortlistList");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->rows()[0]->data().registration(), QStringLiteral("RO62 SEE"));  // newest first
    EXPECT_EQ(list->rows()[1]->data().registration(), QStringLiteral("ROS 3"));
    // A click on a row shows its details; back returns to the shortlist, then to where it was opened from.
    Click(list->rows()[1]);
    ASSERT_EQ(Search(*form).searchView(), SearchView::Details);
    EXPECT_EQ(Find<QLabel>("PlateDetailsTitle")->text(), QStringLiteral("ROS 3"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(Search(*form).searchView(), SearchView::Shortlist);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Search(*form).searchView(), w.back);
  }

  Key(Qt::Key_B, Qt::ControlModifier);
  list->setFocus(Qt::TabFocusReason);
  Key(Qt::Key_Home);
  Key(Qt::Key_Down);
  ASSERT_TRUE(list->rows()[1]->isHighlighted());
  Key(Qt::Key_Delete);
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->rows()[0]->data().registration(), QStringLiteral("RO62 SEE"));
  EXPECT_EQ(Find<QLabel>("ShortlistTitle")->text(), QStringLiteral("Shortlist (1)"));
  EXPECT_TRUE(ShortlistFileLines().contains(QStringLiteral("Count=1")));
  EXPECT_TRUE(ShortlistFileLines().contains(QStringLiteral("Registration0=RO62 SEE")));
  EXPECT_FALSE(HasShortlistMark(Row(results, QStringLiteral("ROS 3"))));
  EXPECT_TRUE(HasShortlistMark(Row(results, QStringLiteral("RO62 SEE"))));
  EXPECT_EQ(FormShortlistCaption(), QStringLiteral("Shortlist (1)"));

  // The highlight stays on the list: Delete again empties it.
  EXPECT_TRUE(list->rows()[0]->isHighlighted());
  Key(Qt::Key_Delete);
  EXPECT_EQ(list->count(), 0);
  EXPECT_TRUE(Find("ShortlistEmpty")->isVisible());
  EXPECT_FALSE(Find("ShortlistExportCard")->isEnabled());
  EXPECT_TRUE(ShortlistFileLines().contains(QStringLiteral("Count=0")));
  EXPECT_EQ(FormShortlistCaption(), QStringLiteral("Shortlist"));
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral(" / ")).toStdString();
}

TEST_F(DetailsWindowTest, ExportWritesTheShortlistAsCsvUnlessTheDialogIsCancelled) {
  StartActive();
  SearchRose();
  OpenDetails(Find<PlateList>("ListBox1"), QStringLiteral("ROS 3"), Way::AltEnter);
  Click(Find("PlateDetailsShortlistCard"));
  Key(Qt::Key_B, Qt::ControlModifier);
  ASSERT_EQ(Search(*form).searchView(), SearchView::Shortlist);
  const QString suggested = QDir(platform.docs.path()).filePath(QStringLiteral("tarnwick_shortlist.csv"));
  const QString chosen = QDir(platform.docs.path()).filePath(QStringLiteral("kept plates.csv"));

  // Cancelled: the dialog was offered, nothing was written.
  const QString hint = Find<QLabel>("ShortlistStatus")->text();
  platform.savePath.clear();
  Click(Find("ShortlistExportCard"));
  EXPECT_EQ(platform.saveDialogs, QStringList{suggested});
  EXPECT_FALSE(QFile::exists(chosen));
  EXPECT_FALSE(QFile::exists(suggested));
  EXPECT_EQ(Find<QLabel>("ShortlistStatus")->text(), hint);

  platform.savePath = chosen;
  Click(Find("ShortlistExportCard"));
  EXPECT_EQ(platform.saveDialogs.size(), 2);
  const QByteArray bytes = ReadBytes(chosen);
  ASSERT_FALSE(bytes.isEmpty());
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  // Spreadsheets read the pound sign right when the file says it is UTF-8.
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  const std::vector<QStringList> csv = ParseCsv(QString::fromUtf8(bytes.mid(3)));
  ASSERT_EQ(csv.size(), 2u) << bytes.toStdString();
  EXPECT_EQ(csv[0], (QStringList{QStringLiteral("Registration"), QStringLiteral("Word"), QStringLiteral("Price"),
                                 QStringLiteral("Source"), QStringLiteral("Link"), QStringLiteral("Saved"),
                                 QStringLiteral("Low"), QStringLiteral("Typical"), QStringLiteral("High"),
                                 QStringLiteral("vs typical")}));
  EXPECT_EQ(csv[1], (QStringList{QStringLiteral("ROS 3"), QStringLiteral("ROSE"), QStringLiteral("£2,600.00"),
                                 QStringLiteral("DVLA"), QStringLiteral("https://dvla.example/ros3"),
                                 QStringLiteral("2026-01-01"), QString(), QString(), QString(), QString()}));
  EXPECT_EQ(Find<QLabel>("ShortlistStatus")->text(),
            QStringLiteral("1 plate exported to %1").arg(QDir::toNativeSeparators(chosen)));
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral(" / ")).toStdString();

  // A failed export says so, and the line no longer speaks of the earlier one.
  platform.savePath = QDir(platform.docs.path()).filePath(QStringLiteral("no such folder/kept.csv"));
  Click(Find("ShortlistExportCard"));
  ASSERT_EQ(platform.messages.size(), 1);
  EXPECT_TRUE(platform.messages[0].startsWith(QStringLiteral("Your shortlist export could not be saved to ")))
      << platform.messages[0].toStdString();
  EXPECT_EQ(Find<QLabel>("ShortlistStatus")->text(), hint);
}

TEST_F(DetailsWindowTest, AFullShortlistSaysSoInsteadOfDroppingThePlateKeptLongest) {
  {
    QFile file(ShortlistPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Shortlist]\nCount=200\n");
    for (int i = 0; i < 200; ++i) file.write(QStringLiteral("Registration%1=A%1 BC\nWord%1=ABC\n").arg(i).toUtf8());
  }
  const QByteArray before = ReadBytes(ShortlistPath());
  StartActive();
  SearchRose();
  OpenDetails(Find<PlateList>("ListBox1"), QStringLiteral("ROS 3"), Way::AltEnter);
  Click(Find("PlateDetailsShortlistCard"));
  EXPECT_EQ(
      platform.messages,
      QStringList{QStringLiteral("Your shortlist holds 200 plates, as many as it can keep. Remove one to add ROS 3.")});
  EXPECT_EQ(ShortlistCaption(), QStringLiteral("Add to shortlist"));
  EXPECT_EQ(ReadBytes(ShortlistPath()), before);
  // Each row says what its plate was kept for.
  Key(Qt::Key_B, Qt::ControlModifier);
  auto* list = Find<PlateList>("ShortlistList");
  ASSERT_EQ(list->count(), 200);
  EXPECT_EQ(list->rows()[0]->data().countText, QStringLiteral("For ABC"));
  EXPECT_EQ(list->rows()[199]->data().registration(), QStringLiteral("A199 BC"));
}

TEST_F(DetailsWindowTest, AShortlistThatCannotBeSavedIsReportedAndTheFileKept) {
  StartActive();
  SearchRose();
  PlateList* results = Find<PlateList>("ListBox1");
  OpenDetails(results, QStringLiteral("ROS 3"), Way::AltEnter);
  Click(Find("PlateDetailsShortlistCard"));
  Key(Qt::Key_Escape);
  const QByteArray before = ReadBytes(ShortlistPath());
  ASSERT_FALSE(before.isEmpty());
  ASSERT_TRUE(platform.messages.isEmpty());

  OpenDetails(results, QStringLiteral("RO62 SEE"), Way::AltEnter);
  {
    // No file may grow past the one there now: the list with a second plate cannot be written.
    FileSizeLimit full(static_cast<rlim_t>(before.size()));
    ASSERT_TRUE(full.active());
    Click(Find("PlateDetailsShortlistCard"));
  }
  ASSERT_EQ(platform.messages.size(), 1) << platform.messages.join(QStringLiteral(" / ")).toStdString();
  EXPECT_TRUE(
      platform.messages[0].startsWith(QStringLiteral("Your shortlist could not be saved to ") + ShortlistPath()))
      << platform.messages[0].toStdString();
  EXPECT_EQ(ReadBytes(ShortlistPath()), before);
  // Nothing half-written is left beside it.
  EXPECT_EQ(QDir(platform.docs.path()).entryList({QStringLiteral("*shortlist*")}, QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("tarnwick_shortlist.ini")});
}
