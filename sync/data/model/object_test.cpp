#include "sync/data/model/object.h"

#include <gtest/gtest.h>

namespace {

using com::kurno::sync::util::Object;

// A class with a base class and an interface, each declaring its identity in one line.
class Shape : public virtual Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.test.Shape", Object)
};

class Named : public virtual Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.test.Named", Object)
};

class Circle final : public Shape, public Named {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.test.geometry.Circle", Shape, Named)
};

TEST(ObjectType, OneDeclarationGivesNamesAndInstanceTestsOverBasesAndInterfaces) {
    const Circle circle;
    const Object& object = circle;
    EXPECT_EQ(&object.type(), &Circle::staticType());
    EXPECT_EQ(object.type().qualifiedName(), "com.kurno.sync.test.geometry.Circle");
    EXPECT_EQ(object.type().simpleName(), "Circle");
    for (const auto* type :
         {&Circle::staticType(), &Shape::staticType(), &Named::staticType(), &Object::staticType()}) {
        EXPECT_TRUE(object.isInstanceOf(*type)) << type->qualifiedName();
    }

    const Shape shape;
    EXPECT_TRUE(shape.isInstanceOf(Object::staticType()));
    EXPECT_FALSE(shape.isInstanceOf(Circle::staticType()));
    EXPECT_FALSE(shape.isInstanceOf(Named::staticType()));
    EXPECT_FALSE(Object::staticType().isSubtypeOf(Shape::staticType()));
    // An object with identity shows its class in its text form.
    EXPECT_EQ(shape.toString().rfind("com.kurno.sync.test.Shape@", 0), 0u);
}

}  // namespace
