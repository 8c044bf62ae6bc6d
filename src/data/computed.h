#pragma once

#include "platform/db/dberror.h"

#include <QDate>
#include <QString>

#include <optional>

// Shared by the computed values (balances, stock, profit, period sums):
// what a computation gave, and how its dates reach SQL. Internal to data.
namespace data::computed {

// A computation either gives a number, has nothing to give (no box), or
// failed (its box already shown). Callers that add many results up must tell
// the last two apart: a failed part fails the whole.
struct Result
{
    enum class State
    {
        Value,
        NoValue,
        Failed
    };
    State state = State::NoValue;
    double value = 0;

    static Result of(double v) { return {State::Value, v}; }
    static Result none() { return {State::NoValue, 0}; }
    static Result failed() { return {State::Failed, 0}; }
    bool ok() const { return state != State::Failed; }
    std::optional<double> optional() const
    {
        return state == State::Value ? std::optional<double>(value) : std::nullopt;
    }
};

// Stored days are ISO text; "on or before d" is "before the next day", which
// also holds for a stored value that carries a time of day.
QString isoDay(const QDate &date);
QString isoDayAfter(const QDate &date);
// Throws the type-mismatch error for a date that is not a calendar date.
void checkDate(const QDate &date);

// Hands a failure to the screen layer (which shows it in the box
// "Information Message No. : ", OK only).
void showError(const platform::DbError &error);

} // namespace data::computed
