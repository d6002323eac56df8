// Category lists: the body of "getcatlist.php" and "getinteresting.php", then
// what the dictionary tab makes of each entry (row text, word, plate).

#include "dictionary/category_list.h"
#include "fuzz/fuzz_support.h"
#include "service/failure.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    for (const CategoryEntry& entry : ParseCategoryList(fuzz::Bytes(data, size))) {
      FUZZ_EXPECT(!IsZeroPlates(entry.plates));
      if (entry.isPlate()) {
        const PlateData plate = DictionaryPlate(entry);
        FUZZ_EXPECT(plate.plateText == entry.plate);
      } else {
        const QString text = WordRowText(entry);
        FUZZ_EXPECT(text.startsWith(entry.label));
        WordOfRow(QString(), text);
        WordOfRow(entry.label, text);
      }
    }
  } catch (const ServiceError&) {
    // Not well-formed: the dictionary tab reports it.
  }
  return 0;
}
