/*
 * Checks the text form, equality and hash of a plain operation result and of the variant that
 * carries a typed value. Equality and hash have to agree, so the tests pin the same distinctions
 * in both: success flag, absent against empty message, plain against typed, and the value itself.
 * The tests share nothing except the success instance, which is compared by address and so must
 * stay a single object.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "game/consent/async/OperationResult.h"

using game::OperationResult;

TEST(OperationResult, TextForms) {
    // An empty and an absent message print alike, here and on the next line, so the text can't
    // tell apart two results that compare unequal.
    EXPECT_EQ(OperationResult<>::Success().ToString(), "IsSuccess: True, Message: ");
    EXPECT_EQ(OperationResult<>(false, std::nullopt).ToString(), "IsSuccess: False, Message: ");
    EXPECT_EQ(OperationResult<std::string>("abc", true, "").ToString(),
              "OperationResult { IsSuccess = True, Message = , Result = abc }");
    // An absent value prints as nothing between its two separating spaces, which leaves the double
    // space before the brace.
    EXPECT_EQ(OperationResult<std::optional<std::string>>(std::nullopt, false, "Timeout").ToString(),
              "OperationResult { IsSuccess = False, Message = Timeout, Result =  }");
    EXPECT_EQ(OperationResult<int>(42, true, std::nullopt).ToString(),
              "OperationResult { IsSuccess = True, Message = , Result = 42 }");
    EXPECT_EQ(OperationResult<bool>(false, true, "m").ToString(),
              "OperationResult { IsSuccess = True, Message = m, Result = False }");
}

TEST(OperationResult, EqualityByTypeAndMembers) {
    // Held by reference because the next check compares addresses; a copy would have its own.
    const OperationResult<>& success = OperationResult<>::Success();
    EXPECT_EQ(&success, &OperationResult<>::Success()) << "one shared instance";
    EXPECT_TRUE(success == OperationResult<>(true, ""));
    EXPECT_FALSE(success == OperationResult<>(true, std::nullopt)) << "absent differs from empty";
    EXPECT_TRUE(OperationResult<>(false, std::nullopt) == OperationResult<>(false, std::nullopt));
    EXPECT_FALSE(success == OperationResult<>(false, ""));
    EXPECT_FALSE(success.Equals(nullptr));

    OperationResult<std::string> a("x", true, "");
    EXPECT_FALSE(success == a) << "a plain result never equals a typed one";
    EXPECT_FALSE(a == success);
    EXPECT_TRUE(a == OperationResult<std::string>("x", true, ""));
    EXPECT_FALSE(a == OperationResult<std::string>("y", true, ""));
    // Same number, flag and message, yet unequal: the value's type takes part in the comparison,
    // with no conversion from int to long.
    EXPECT_FALSE(OperationResult<int>(1, true, "") == OperationResult<long>(1, true, ""));

    // Through the base, the typed comparison still decides.
    const OperationResult<>& base = a;
    EXPECT_FALSE(base == OperationResult<std::string>("y", true, ""));
}

TEST(OperationResult, EqualResultsHashAlike) {
    EXPECT_EQ(OperationResult<>::Success().GetHashCode(), OperationResult<>(true, "").GetHashCode());
    EXPECT_EQ(std::hash<OperationResult<std::string>>{}(OperationResult<std::string>("v", false, "e")),
              std::hash<OperationResult<std::string>>{}(OperationResult<std::string>("v", false, "e")));

    // Each entry differs from the first in the flag, the message, or the presence or value of the
    // typed part. Equal hashes would be legal for unequal results, so this check is stricter than
    // a hash needs: a new formula that makes two of these five collide fails here even if equality
    // is right.
    std::unordered_set<size_t> hashes{OperationResult<>(true, "").GetHashCode(),
                                      OperationResult<>(false, "").GetHashCode(),
                                      OperationResult<>(true, std::nullopt).GetHashCode(),
                                      OperationResult<std::string>("", true, "").GetHashCode(),
                                      OperationResult<std::string>("v", true, "").GetHashCode()};
    EXPECT_EQ(hashes.size(), 5u) << "different results should spread";
}
