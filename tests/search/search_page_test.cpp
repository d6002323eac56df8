#include <QLabel>
#include <QLineEdit>

#include "tests/support/form_fixture.h"
#include "ui/style.h"

namespace {
// The cards and fields of the search form, by the names the product gives them.
const char* const kFormControls[] = {"Label2",
                                     "searchword",
                                     "bgtlbl",
                                     "Budget1000Card",
                                     "Budget3000Card",
                                     "Budget5000Card",
                                     "BudgetUnlimitedCard",
                                     "Label4",
                                     "AgeCard",
                                     "Label5",
                                     "AccuracyExactCard",
                                     "AccuracyMediumCard",
                                     "AccuracyWildCard",
                                     "SearchButtonCard"};
}  // namespace

class SearchPageGeometryTest : public FormTest {
 protected:
  QRect GeometryOf(const char* name) {
    QWidget* w = Find(name);
    EXPECT_NE(w, nullptr) << name;
    return w ? w->geometry() : QRect();
  }
  double FontOf(const char* name) {
    QWidget* w = Find(name);
    EXPECT_NE(w, nullptr) << name;
    return w ? FontSizeOf(w) : 0;
  }
};

TEST_F(SearchPageGeometryTest, FormFitsItsCardAtDesignAndWideSizes) {
  Start();
  const struct {
    QSize window;
    double scale;
    int ageCardHeight;
  } sizes[] = {{{394, 566}, 1.0, 155}, {{1000, 700}, 1.45, 212}, {{333, 480}, 1.0, 105}};
  for (const auto& s : sizes) {
    form->resize(s.window);
    QWidget* panel = Find("SearchPanel");
    ASSERT_NE(panel, nullptr);
    const QRect inside = panel->rect();
    // Every control sits on the card, 12 from its edges, and no two overlap.
    for (const char* name : kFormControls) {
      const QRect r = GeometryOf(name);
      EXPECT_TRUE(inside.contains(r)) << name << " at " << s.window.width();
      EXPECT_GE(r.left(), 12) << name;
      EXPECT_LE(r.right() + 1, inside.width() - 12 + 1) << name;
    }
    for (size_t i = 0; i < std::size(kFormControls); ++i) {
      for (size_t j = i + 1; j < std::size(kFormControls); ++j) {
        EXPECT_FALSE(GeometryOf(kFormControls[i]).intersects(GeometryOf(kFormControls[j])))
            << kFormControls[i] << " overlaps " << kFormControls[j] << " at " << s.window.width();
      }
    }
    EXPECT_EQ(GeometryOf("AgeCard").height(), s.ageCardHeight) << s.window.width();
    // Fonts follow the width of the card.
    EXPECT_NEAR(FontOf("searchword"), 22 * s.scale, 0.01) << s.window.width();
    EXPECT_NEAR(FontOf("Label2"), 14 * s.scale, 0.01);
    EXPECT_NEAR(FontOf("B1Text"), 15 * s.scale, 0.01);
    EXPECT_NEAR(FontOf("BUnlimitedText"), 14 * s.scale, 0.01);
    EXPECT_NEAR(FontOf("WildText"), 15 * s.scale, 0.01);
    EXPECT_NEAR(FontOf("SearchButtonText"), 20 * s.scale, 0.01);
  }
}

TEST_F(SearchPageGeometryTest, DesignWindowPlacesTheFormAsDesigned) {
  Start();
  EXPECT_EQ(GeometryOf("SearchPanel"), QRect(6, 8, 382, 502));
  EXPECT_EQ(GeometryOf("searchword"), QRect(12, 30, 358, 36));
  EXPECT_EQ(GeometryOf("Budget3000Card"), QRect(103, 96, 85, 38));
  EXPECT_EQ(GeometryOf("AgeCard"), QRect(12, 164, 358, 155));
  EXPECT_EQ(GeometryOf("AccuracyWildCard").top(), 164 + 155 + 30);
  EXPECT_EQ(GeometryOf("SearchButtonCard").top(), 164 + 155 + 80);
  // The history pop-up hangs 2 below the word field, as wide as it.
  EXPECT_EQ(GeometryOf("SearchHistoryPopup").topLeft(), QPoint(12, 68));
  EXPECT_EQ(GeometryOf("SearchHistoryPopup").width(), 358);
}
