/*
 * Registers a one-field, one-method component at file scope, then checks that the registry finds
 * it by class name and lists exactly those two names as strings.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace {
class Sample : public eng::Component {
    ENG_TYPE(Sample)
public:
    float handSpeed = 20.0f;
    void Press() {}
};
ENG_REFLECT(Sample, eng::Component) {
    ENG_FIELD(handSpeed);
    ENG_METHOD(Press);
}
} // namespace

TEST(Reflection, RegistersFieldsAndMethodsByName) {
    const eng::TypeInfo* t = eng::TypeRegistry::Instance().Find("Sample");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->fieldNames, std::vector<std::string>{"handSpeed"});
    EXPECT_EQ(t->methodNames, std::vector<std::string>{"Press"});
}
