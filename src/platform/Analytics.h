#pragma once
// The analytics service of the online backend: named events with parameters, user properties
// and the collection switch. Whether the backend is available is the caller's question.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Platform {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;
};

class Analytics {
public:
    // The service's predefined names of the virtual-currency events.
    static constexpr std::string_view EventEarnVirtualCurrency = "earn_virtual_currency";
    static constexpr std::string_view EventSpendVirtualCurrency = "spend_virtual_currency";
    static constexpr std::string_view ParameterVirtualCurrencyName = "virtual_currency_name";
    static constexpr std::string_view ParameterItemName = "item_name";
    static constexpr std::string_view ParameterValue = "value";
    static constexpr std::string_view UserPropertySignUpMethod = "sign_up_method";

    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters);
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static void SetUserProperty(std::string_view name, std::string_view value);
};

} // namespace Platform
