/*
 * Finds a state's GST code by putting the name in capitals and walking a fixed table until a row
 * equals it, with nothing kept between calls.
 */
#include "gst.h"

#include <iterator>

namespace modVoucherModify {

namespace {

// Codes are held as text, so the leading zero of "03" is kept.
struct StateCode
{
    const char *name;
    const char *code;
};

// The names as the company screens have always stored them, spellings
// included: changing them would stop matching existing company rows.
constexpr StateCode States[] = {
    {"JAMMU & KASHMIR", "01"},
    {"HIMACHAL PRADESH", "02"},
    {"PUNJAB", "03"},
    {"CHANDIGARH", "04"},
    {"UTTARAKHAND", "05"},
    {"HARYANA", "06"},
    {"DELHI", "07"},
    {"RAJASTHAN", "08"},
    {"UTTAR PRADESH", "09"},
    {"BIHAR", "10"},
    {"SIKKIM", "11"},
    {"ARUNACHAL PRADESH", "12"},
    {"NAGALAND", "13"},
    {"MANIPUR", "14"},
    {"MIZORAM", "15"},
    {"TRIPURA", "16"},
    {"MEGHALAYA", "17"},
    {"ASSAM", "18"},
    {"WEST BENGAL", "19"},
    {"JHARKHAND", "20"},
    {"ODISHA", "21"},
    {"CHHATTISGARH", "22"},
    {"MADHYA PRADESH", "23"},
    {"GUJARAT", "24"},
    {"DAMAN & DIU", "25"},
    {"DADRA & NAGAR HAVELI", "26"},
    {"MAHARASHTRA", "27"},
    {"KARNATAKA", "29"},
    {"GOA", "30"},
    {"LAKSHDWEEP", "31"},
    {"KERALA", "32"},
    {"TAMIL NADU", "33"},
    {"PONDICHERRY", "34"},
    {"ANDAMAN & NICOBAR ISLANDS", "35"},
    {"TELENGANA", "36"},
    {"ANDHRA PRADESH", "37"},
    {"OTHER TERRITORY", "99"},
};

// A row lost or added by accident stops the build; a deliberate change to the table must change
// this number too.
static_assert(std::size(States) == 37);

} // namespace

QString GstStateCode(const QString &name)
{
    // The rows are in capitals, so "Punjab" becomes "PUNJAB" and gives "03". A row written with
    // small letters would never be found.
    const QString upper = name.toUpper();
    for (const StateCode &state : States) {
        if (upper == QLatin1String(state.name))
            return QLatin1String(state.code);
    }
    // An empty name ends here too.
    return {};
}

} // namespace modVoucherModify
