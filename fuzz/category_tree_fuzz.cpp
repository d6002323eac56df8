// Category trees: the body of "getcats.php", nodes nested to any depth.

#include "dictionary/category_tree.h"
#include "fuzz/fuzz_support.h"
#include "service/failure.h"

namespace {

void CheckItems(const std::vector<CategoryItem>& items) {
  for (const CategoryItem& item : items) {
    FUZZ_EXPECT(!item.text.isEmpty());
    FUZZ_EXPECT(item.icon >= -1 && item.icon < kCategoryIconCount);
    CheckItems(item.children);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const std::optional<std::vector<CategoryItem>> tree = BuildCategoryTree(fuzz::Bytes(data, size));
    if (!tree) return 0;
    FUZZ_EXPECT(!tree->empty());
    FUZZ_EXPECT(tree->front().key == InterestingPlatesLabel());
    FUZZ_EXPECT(tree->front().children.size() == static_cast<size_t>(InterestingPatterns().size()));
    CheckItems(*tree);
  } catch (const ServiceError&) {
    // Not well-formed: the dictionary tab reports it.
  }
  return 0;
}
