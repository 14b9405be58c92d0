#pragma once
// What is wrong with one static table row as it is read: values of the wrong kind, which read as
// blank, and amounts that the row type's own rules refuse (a negative price, count or time),
// which keep the row out of its table. ServerStatic says it in one warning per table.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kestrel/RecordJson.h"

namespace Statics {

class RowCheck {
public:
    // A member that read as the blank value; reason as RecordJson::Read gives it.
    void WrongValue(std::string_view field, const KestrelUtil::Json& value,
                    std::string_view reason);
    // A count, price or time that the row pays, charges or waits for: negative refuses the row.
    void Amount(std::string_view field, int64_t value);
    // A setting's text meant as such an amount (several, separated by ";", when list is set):
    // text that is not a decimal integer is said (its readers take it as 0), and a negative
    // number refuses the row.
    void AmountText(std::string_view field, const std::string& text, bool list);

    bool refused() const { return refused_; }
    const std::vector<std::string>& faults() const { return faults_; }

private:
    std::vector<std::string> faults_;
    bool refused_ = false;
};

} // namespace Statics
