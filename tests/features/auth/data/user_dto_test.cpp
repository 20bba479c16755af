/*
 * Fixes the JSON form of a user record: which inputs the reader accepts, the exact text the writer
 * gives, the copy to and from User, and the absence of the PIN from text output. Reading cases
 * pass a literal through read() into UserDto::fromJson, where a refusal shows as an Exception.
 * Writing and converting are then checked in both directions, so a field dropped on one side
 * breaks the round trip.
 */
#include <gtest/gtest.h>

#include "core/errors/exceptions.h"
#include "features/auth/data/user_dto.h"

using namespace kv;

namespace {

UserDto read(const char* text) {
    return UserDto::fromJson(Json::parse(text));
}

}  // namespace

// An id with a fraction is cut, so 7.0 and 7.9 both read as 7, while 1e300 and
// 18446744073709551615 do not fit a signed 64-bit integer and are refused instead of wrapping. A
// PIN sent as the number 2468 is refused too, since a number cannot keep leading zeros.
TEST(UserDtoTest, ReadsTheWireFormStrictly) {
    struct Case {
        const char* json;
        std::optional<UserDto> expected;  // none: the record is refused
    };
    const UserDto full{7, "Salma", "s@shop.example", "2468", "branch_admin", "Maarif", "Atlas"};
    // An absent optional key and one set to null both read as this record.
    const UserDto bare{7, "Salma", "s@shop.example", {}, {}, {}, {}};
    const std::vector<Case> cases = {
        {R"({"id":7,"name":"Salma","email":"s@shop.example","pin_code":"2468","role":"branch_admin",
             "branch_name":"Maarif","tenant_name":"Atlas"})",
         full},
        // Key order does not matter and unknown keys are ignored.
        {R"({"tenant_name":"Atlas","branch_name":"Maarif","role":"branch_admin","pin_code":"2468",
             "email":"s@shop.example","name":"Salma","id":7,"avatar":"x.png"})",
         full},
        {R"({"id":7,"name":"Salma","email":"s@shop.example"})", bare},
        {R"({"id":7,"name":"Salma","email":"s@shop.example","pin_code":null,"role":null,
             "branch_name":null,"tenant_name":null})",
         bare},
        {R"({"id":7.0,"name":"Salma","email":"s@shop.example"})", bare},
        {R"({"id":7.9,"name":"Salma","email":"s@shop.example"})", bare},
        {R"({"id":-7,"name":"Salma","email":"s@shop.example"})", UserDto{-7, "Salma", "s@shop.example"}},
        {R"({"id":"7","name":"Salma","email":"s@shop.example"})", std::nullopt},
        {R"({"name":"Salma","email":"s@shop.example"})", std::nullopt},
        {R"({"id":null,"name":"Salma","email":"s@shop.example"})", std::nullopt},
        {R"({"id":true,"name":"Salma","email":"s@shop.example"})", std::nullopt},
        {R"({"id":1e300,"name":"Salma","email":"s@shop.example"})", std::nullopt},
        {R"({"id":18446744073709551615,"name":"Salma","email":"s@shop.example"})", std::nullopt},
        {R"({"id":7,"email":"s@shop.example"})", std::nullopt},
        {R"({"id":7,"name":null,"email":"s@shop.example"})", std::nullopt},
        {R"({"id":7,"name":42,"email":"s@shop.example"})", std::nullopt},
        {R"({"id":7,"name":"Salma"})", std::nullopt},
        {R"({"id":7,"name":"Salma","email":["s@shop.example"]})", std::nullopt},
        {R"({"id":7,"name":"Salma","email":"s@shop.example","pin_code":2468})", std::nullopt},
        {R"({"id":7,"name":"Salma","email":"s@shop.example","role":{}})", std::nullopt},
        {R"({"id":7,"name":"Salma","email":"s@shop.example","branch_name":1})", std::nullopt},
        {R"({"id":7,"name":"Salma","email":"s@shop.example","tenant_name":false})", std::nullopt},
        {R"([7,"Salma","s@shop.example"])", std::nullopt},
        {R"("Salma")", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        if (c.expected) {
            EXPECT_EQ(read(c.json), *c.expected);
        } else {
            // Only Exception or a type derived from it passes, so an error of another kind
            // escaping from the reader fails the case.
            EXPECT_THROW(read(c.json), Exception);
        }
    }
}

// The whole text is compared, so key order counts: id, name, email is not alphabetical, and the
// Json type has to keep the order of insertion. Accented letters stand as they are, not as
// escapes.
TEST(UserDtoTest, WritesAllSevenKeysInOrderWithNulls) {
    const UserDto full{7, "Thé Ünal", "t@shop.example", "0042", "cashier", "Maarif", "Atlas"};
    EXPECT_EQ(full.toJson().dump(),
              R"({"id":7,"name":"Thé Ünal","email":"t@shop.example","pin_code":"0042","role":"cashier",)"
              R"("branch_name":"Maarif","tenant_name":"Atlas"})");
    const UserDto bare{7, "Salma", "s@shop.example", {}, {}, {}, {}};
    EXPECT_EQ(bare.toJson().dump(),
              R"({"id":7,"name":"Salma","email":"s@shop.example","pin_code":null,"role":null,)"
              R"("branch_name":null,"tenant_name":null})");
    // What is written reads back as the same record; a PIN with leading zeros stays text.
    EXPECT_EQ(UserDto::fromJson(full.toJson()), full);
    // The nulls come back as empty fields, not as empty strings.
    EXPECT_EQ(UserDto::fromJson(bare.toJson()), bare);
}

// A role the program does not know passes through unchanged, and the missing branch stays missing.
TEST(UserDtoTest, ConvertsToAndFromTheDomainRecordFieldByField) {
    const UserDto dto{12, "Karim", "k@shop.example", "3333", "weird_role", {}, "Atlas"};
    const User user = dto.toDomain();
    EXPECT_EQ(user,
              (User{12, "Karim", "k@shop.example", QString("3333"), QString("weird_role"), {}, "Atlas"}));
    EXPECT_EQ(UserDto::fromDomain(user), dto);
}

TEST(UserDtoTest, NeitherTheTextFormNorAReadingErrorShowsThePin) {
    const UserDto dto{7, "Salma", "s@shop.example", "9731", "cashier", {}, {}};
    EXPECT_EQ(dto.toString(),
              "UserDto(id: 7, name: Salma, email: s@shop.example, role: cashier, branchName: null, "
              "tenantName: null)");
    // GoogleTest prints values through this operator when a comparison fails, so a PIN here would
    // end up in test logs.
    std::ostringstream out;
    out << dto;
    EXPECT_EQ(out.str().find("9731"), std::string::npos);

    // Both inputs put 9731 where the reader refuses it, once as a number and once as the id, so an
    // error message quoting the refused value would show it.
    for (const char* bad : {R"({"id":7,"name":"Salma","email":"s@shop.example","pin_code":9731})",
                            R"({"id":"9731","name":"Salma","email":"s@shop.example"})"}) {
        try {
            read(bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const Exception& e) {
            EXPECT_FALSE(e.message().contains("9731")) << e.message().toStdString();
        }
    }
}
