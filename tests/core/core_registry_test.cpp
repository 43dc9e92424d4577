/*
 * Tests the object registry. Each name owns a table that maps instance names to object pointers,
 * and a separate set holds tags. A Core_Object registers itself under a name and an instance name
 * when it is built and leaves when it is destroyed. Destroying the registry detaches objects that
 * are still registered and clears the log. Every test clears the global log around it because
 * registry failures are written there.
 */
#include "core/registry/core.h"
#include "core/registry/core_log.h"
#include "core/registry/core_object.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

std::string log_text(int index)
{
    Core_Log_Record record;
    return core_log_get(index, &record) ? record.text : "<none>";
}

class Core_Registry : public testing::Test {
protected:
    void SetUp() override { core_log_clear(); }
    void TearDown() override { core_log_clear(); }
};

} // namespace

TEST_F(Core_Registry, NamesAndInstances)
{
    Core core;
    Core_Object a(nullptr), b(nullptr); // unregistered stand-ins to file by hand
    // Building objects without a registry writes a log line, so the log is emptied before the
    // counts below.
    core_log_clear();

    EXPECT_EQ(core.dump_objects(), 0);
    EXPECT_EQ(core_log_count(), 0);
    EXPECT_EQ(core.name_at(0), "");
    // -1 marks a name with no table at all, unlike 0, which is an existing but empty table.
    EXPECT_EQ(core.instance_count("core.noname"), -1);

    EXPECT_TRUE(core.add_name("kind"));
    EXPECT_FALSE(core.add_name("kind"));
    EXPECT_EQ(core.instance_count("kind"), 0);

    // An instance can only be filed under a name that already exists. The refusal is logged at
    // level 0x11 with the missing name quoted.
    EXPECT_FALSE(core.add_instance("absent", "x", &a));
    ASSERT_EQ(core_log_count(), 1);
    Core_Log_Record record;
    ASSERT_TRUE(core_log_get(0, &record));
    EXPECT_EQ(record.level, 0x11);
    EXPECT_STREQ(record.text, "Core: Can't find object_instance for 'absent'");
    EXPECT_EQ(core.name_count(), 1) << "a failed add leaves the registry alone";

    EXPECT_TRUE(core.add_instance("kind", "one", &a));
    EXPECT_FALSE(core.add_instance("kind", "one", &b)) << "a taken instance name is refused";
    EXPECT_EQ(core.find_instance("kind", "one"), &a);
    EXPECT_TRUE(core.add_instance("kind", "two", &a));
    EXPECT_TRUE(core.add_name("other"));
    EXPECT_TRUE(core.add_instance("other", "x", &a));
    EXPECT_TRUE(core.add_instance("other", "y", &b));

    EXPECT_EQ(core.name_at(0), "kind");
    EXPECT_EQ(core.name_at(1), "other");
    // name_at answers an empty string for any index outside the table, negative ones included.
    EXPECT_EQ(core.name_at(2), "");
    EXPECT_EQ(core.name_at(-1), "");
    EXPECT_EQ(core.instance_at("other", 1), &b);
    EXPECT_EQ(core.instance_at("other", 2), nullptr);
    EXPECT_EQ(core.instance_at("absent", 0), nullptr);
    EXPECT_EQ(core.find_instance(std::string("absent"), std::string("x")), nullptr);
    EXPECT_EQ(core.name_count(), 2) << "lookups add nothing";

    // A name can be removed only once its instance table is empty.
    EXPECT_FALSE(core.remove_name("kind")) << "its table is not empty";
    // remove_instance searches every name by pointer. a was filed as kind/one, kind/two and
    // other/x, and all three entries go, leaving only y under other.
    EXPECT_TRUE(core.remove_instance(&a)) << "every entry of the object goes";
    EXPECT_EQ(core.instance_count("kind"), 0);
    EXPECT_EQ(core.instance_count("other"), 1);
    EXPECT_FALSE(core.remove_instance(&a));
    EXPECT_TRUE(core.remove_name("kind"));
    // x went with a, so removing it by name finds nothing.
    EXPECT_FALSE(core.remove_named_instance("other", "x"));
    EXPECT_TRUE(core.remove_named_instance("other", "y"));

    core_log_clear();
    // The return value counts the remaining names: "other" is left, with no instances under it.
    EXPECT_EQ(core.dump_objects(), 1);
    EXPECT_EQ(log_text(0), "Object: 'other'");
}

// Tags form a plain set of strings apart from names: a duplicate is refused, and removing an
// absent tag fails.
TEST_F(Core_Registry, Tags)
{
    Core core;
    EXPECT_TRUE(core.add_tag("b"));
    EXPECT_TRUE(core.add_tag("a"));
    EXPECT_FALSE(core.add_tag("a"));
    EXPECT_EQ(core.tag_count(), 2);
    EXPECT_TRUE(core.remove_tag("a"));
    EXPECT_FALSE(core.remove_tag("a"));
    EXPECT_EQ(core.tag_count(), 1);
}

// An object built without names files itself as core.noname/Unname-1. A second such object
// collides, stays unregistered with an empty name, and its destructor must leave the first entry
// alone.
TEST_F(Core_Registry, ObjectsRegisterForTheirLifetime)
{
    Core core;
    {
        Core_Object first(&core);
        EXPECT_TRUE(first.is_registered());
        EXPECT_EQ(first.get_name(), "core.noname");
        EXPECT_EQ(core.find_instance("core.noname", "Unname-1"), &first);

        Core_Object second(&core); // same instance name: refused
        EXPECT_FALSE(second.is_registered());
        EXPECT_EQ(second.get_name(), "");
        EXPECT_EQ(core.instance_count("core.noname"), 1);
    }
    // Both objects are gone, and the registered one took its entry with it.
    EXPECT_EQ(core.instance_count("core.noname"), 0);

    Core_Object named(&core, "player", "left");
    EXPECT_EQ(core.find_instance("player", "left"), &named);
}

TEST_F(Core_Registry, ObjectWithoutRegistry)
{
    Core_Object loose(nullptr);
    EXPECT_FALSE(loose.is_registered());
    ASSERT_EQ(core_log_count(), 1);
    EXPECT_EQ(log_text(0), "Core_Object: there is no core");
}

TEST_F(Core_Registry, ObjectOutlivingItsRegistryIsDetached)
{
    auto core = std::make_unique<Core>();
    Core_Object survivor(core.get(), "kind", "one");
    ASSERT_TRUE(survivor.is_registered());
    core_log_0x20("dropped with the registry");
    // Resetting the registry detaches survivor and also empties the global log, dropping the line
    // just written.
    core.reset();
    EXPECT_FALSE(survivor.is_registered());
    EXPECT_EQ(core_log_count(), 0) << "destroying the registry clears the log";
    // survivor's destructor runs at the end of the test and must not touch
    // the freed registry (AddressSanitizer would report it).
}
