#pragma once

// Every script of the web service with its time-outs, in one place.
namespace endpoints {

struct Timeouts {
  int connectMs;
  int responseMs;
};

inline constexpr const char* kAgeData = "age_data.php";
inline constexpr const char* kSearch = "rmsearch_beta.php";
inline constexpr const char* kRange = "getrange.php";
inline constexpr const char* kCategories = "getcats.php";
inline constexpr const char* kCategoryList = "getcatlist.php";
inline constexpr const char* kInteresting = "getinteresting.php";
inline constexpr const char* kValuation = "value_v2.php";
inline constexpr const char* kTraderAccount = "trader_account.php";
inline constexpr const char* kTraderManage = "trader_manage.php";
inline constexpr const char* kTraderSubmit = "trader_submit.php";
inline constexpr const char* kDeleteAccountPage = "delete-account/";

// The HTTP layer's own defaults, used where a request sets none.
inline constexpr Timeouts kDefaultTimeouts{60000, 60000};

inline constexpr Timeouts kProbeTimeouts{3500, 3500};
inline constexpr Timeouts kAgeDataTimeouts{5000, 15000};
inline constexpr Timeouts kSearchTimeouts{10000, 60000};
inline constexpr Timeouts kRangeTimeouts{5000, 30000};
inline constexpr Timeouts kCategoriesTimeouts{5000, 15000};
inline constexpr Timeouts kCategoryListTimeouts{5000, 15000};
inline constexpr Timeouts kValuationTimeouts{5000, 30000};
inline constexpr Timeouts kTraderAccountTimeouts{5000, 30000};
inline constexpr Timeouts kTraderListTimeouts{5000, 30000};
inline constexpr Timeouts kTraderUpdateTimeouts{5000, 30000};
inline constexpr Timeouts kTraderDeleteTimeouts = kDefaultTimeouts;
inline constexpr Timeouts kTraderSubmitTimeouts{5000, 30000};

}  // namespace endpoints
