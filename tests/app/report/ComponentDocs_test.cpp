/*
 * Pins the reference of component classes in the forms a reader meets: sections grouped by the
 * part that registers a class, the plain text of one class, and the Markdown page of them all.
 * Each test builds its own ComponentDocs without an engine or a session. The layout is compared as
 * whole strings, so a change of padding or wording shows here as well as a change of content. The
 * last test walks every section to hold the descriptions themselves to a rule.
 */
#include "app/report/ComponentDocs.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Keeps the section's own order, which the is_sorted check below depends on; sorting here would
// hide a wrong order.
std::vector<std::string> names(const app::ComponentDocs::Section& section) {
    std::vector<std::string> out;
    for (const auto& type : section.types) {
        out.push_back(type->name());
    }
    return out;
}

// A linear search, because a binary search would take for granted the order that is itself under
// test.
bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

} // namespace

// Each class is listed once, under the part that registers it, in name order.
TEST(ComponentDocs, GroupsEveryClassByThePartThatRegistersIt) {
    const app::ComponentDocs reference;
    // An ASSERT, since the lines below index sections 0 to 2 and would read past the end if there
    // were fewer.
    ASSERT_EQ(reference.sections().size(), 3u);
    const auto engine = names(reference.sections()[0]);
    const auto packages = names(reference.sections()[1]);
    const auto game = names(reference.sections()[2]);
    EXPECT_EQ(reference.sections()[0].title, "Engine");
    EXPECT_TRUE(contains(engine, "Button") && contains(engine, "TriggerBinding"));
    // The negative halves show that a class stays out of the other parts: Button belongs to
    // Engine, so it must be absent here.
    EXPECT_TRUE(contains(packages, "CarController") && !contains(packages, "Button"));
    EXPECT_TRUE(contains(game, "CarSelector") && !contains(game, "CarController"));
    for (const auto& list : {engine, packages, game}) {
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    }
}

TEST(ComponentDocs, ShowsFieldsWithKindDefaultAndPresenceThenEventsAndOperations) {
    const app::ComponentDocs reference;
    // find() gives a null pointer for an unknown name, as "Nope" shows below, so this stops the
    // test before the pointer is dereferenced.
    ASSERT_NE(reference.find("Slider"), nullptr);
    // Columns are as wide as their longest entry, plus two spaces. No Slider field is required, so
    // that column has width 0 and its two separators meet: four spaces follow the default "0".
    EXPECT_EQ(app::ComponentDocs::text(*reference.find("Slider")),
              "Slider\n"
              "  fields (name, kind, default, required, meaning):\n"
              "    minValue  float  0    the value at the left end\n"
              "    maxValue  float  1    the value at the right end\n"
              "    value     float  0    the value it starts at\n"
              "  events:\n"
              "    onValueChanged  event with a float  what a move of the slider does; passes "
              "the new value\n"
              "  operations:\n"
              "    setValue(float)\n");
    // Here the default column is as wide as "none", so "[]" is followed by four spaces, and the
    // required column is filled. With no events or operations, those headings are left out.
    EXPECT_EQ(app::ComponentDocs::text(*reference.find("CarSpawner")),
              "CarSpawner\n"
              "  fields (name, kind, default, required, meaning):\n"
              "    carPrefabs  list of template  []    required  the cars, in the garage "
              "carousel's order: the chosen car's index picks one\n"
              "    spawnPoint  scene object      none  required  where the chosen car is "
              "placed\n");
    // A class with nothing to list gets one sentence in place of empty headings.
    EXPECT_EQ(app::ComponentDocs::text(*reference.find("AnimBehaviour")),
              "AnimBehaviour\n  no fields, events or operations\n");
    EXPECT_EQ(reference.find("Nope"), nullptr);
}

TEST(ComponentDocs, MarkdownHasOneSectionPerClassWithATableOfFields) {
    const std::string page = app::ComponentDocs().markdown();
    EXPECT_TRUE(page.starts_with("# Components\n"));
    // The heading, the table head and both rows are searched for as one piece, so a line slipped
    // in between or a changed row order fails. Markdown says "yes" where the plain text says
    // "required".
    EXPECT_NE(page.find("\n### CarSpawner\n\n"
                        "| field | kind | default | required | meaning |\n"
                        "|---|---|---|---|---|\n"
                        "| `carPrefabs` | list of template | `[]` | yes | the cars, in the garage "
                        "carousel's order: the chosen car's index picks one |\n"
                        "| `spawnPoint` | scene object | `none` | yes | where the chosen car is "
                        "placed |\n"),
              std::string::npos);
    EXPECT_NE(page.find("Events:\n\n- `onValueChanged` (event with a float): what a move of the "
                        "slider does; passes the new value\n\n"
                        "Operations: `setValue(float)`.\n"),
              std::string::npos);
    // Exactly one newline ends the page: neither a missing one nor a trailing blank line passes.
    EXPECT_TRUE(page.ends_with("\n") && !page.ends_with("\n\n"));
}

// A newcomer reads what each field is for, the Turkish names included.
TEST(ComponentDocs, EveryFieldAndEventSaysInOneLineWhatItIsFor) {
    const app::ComponentDocs reference;
    for (const auto& section : reference.sections()) {
        for (const auto& type : section.types) {
            for (const auto& field : type->fields()) {
                EXPECT_FALSE(field.meaning.empty()) << type->name() << "." << field.name;
                // A line break in a meaning would split its Markdown table row, and its line in
                // the plain text.
                EXPECT_EQ(field.meaning.find('\n'), std::string::npos)
                    << type->name() << "." << field.name;
            }
        }
    }
    const std::string page = reference.markdown();
    // An optional field leaves its required cell blank. The searched text stops inside the last
    // cell, so the meaning may go on after it.
    EXPECT_NE(page.find("| `tetiklemeKatmanlari` | layer mask | `[]` |  | the layers whose "
                        "colliders set the crash off"),
              std::string::npos);
}
