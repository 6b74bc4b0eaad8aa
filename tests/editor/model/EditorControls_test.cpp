#include "editor/model/EditorControls.h"

#include <QMetaEnum>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using namespace EditorControls;

// The rectangle of a container, for the containers that are controls.
const Control* containerControl(Container c) {
    switch (c) {
        case Container::Programs:
        case Container::Overlays:
        case Container::Modules:
            return find(Id::TabPanel1);
        case Container::Description:
        case Container::Script:
            return find(Id::PagePanel1);
        case Container::DescGroup:
            return find(Id::grDescPrg);
        case Container::ScriptGroup:
            return find(Id::grBasic);
        case Container::Window:
            return nullptr;
    }
    return nullptr;
}

TEST(EditorControls, EightyFourControlsEachFoundByNameAndIndex) {
    ASSERT_EQ(all().size(), 84u);
    QSet<QString> labels;
    for (const Control& c : all()) {
        EXPECT_FALSE(labels.contains(c.label())) << "twice: " << c.label().toStdString();
        labels.insert(c.label());
        EXPECT_EQ(find(c.id, c.index), &c) << c.label().toStdString();
    }
    EXPECT_EQ(find(Id::beNew), nullptr);  // an array is reached through a member
    EXPECT_EQ(find(Id::beNew, 3), nullptr);
    // The syntax-check host is made right after the code list.
    const Control* host = find(Id::RbTest);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->kind, Kind::Host);
    EXPECT_EQ(host - 1, find(Id::lbCode));
}

TEST(EditorControls, TwelveArraysNumberedFromZeroWithoutGaps) {
    std::map<QString, QList<int>> arrays;
    for (const Control& c : all())
        if (c.index >= 0) arrays[c.Name()] << c.index;
    const std::map<QString, int> expected = {
        {"efName", 3},      {"lbASN", 2},    {"beOper", 4},   {"beNew", 3},
        {"beClrAll", 3},    {"beDel", 3},    {"beLoad", 3},   {"beSave", 3},
        {"beDuplicate", 3}, {"puSelect", 3}, {"rbTarget", 2}, {"beSaveMem", 3},
    };
    ASSERT_EQ(arrays.size(), expected.size());
    for (auto& [name, members] : arrays) {
        std::sort(members.begin(), members.end());
        ASSERT_EQ(members.size(), expected.at(name)) << name.toStdString();
        for (int i = 0; i < int(members.size()); ++i)
            EXPECT_EQ(members[i], i) << name.toStdString();
    }
    // A page array's member stands on the page of its index.
    for (Id id : {Id::efName, Id::beNew, Id::beClrAll, Id::beDel, Id::beLoad, Id::beSave,
                  Id::beDuplicate, Id::puSelect, Id::beSaveMem})
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pageOf(find(id, i)->container), i) << nameOf(id).toStdString();
}

// An id the table has no row for would reach no control: each names one
// control or the members of one array, under the id's own name.
TEST(EditorControls, EveryIdHasItsRows) {
    const QMetaEnum ids = QMetaEnum::fromType<Id>();
    for (int k = 0; k < ids.keyCount(); ++k) {
        const Id id = Id(ids.value(k));
        const bool found =
            std::any_of(all().begin(), all().end(), [id](const Control& c) { return c.id == id; });
        EXPECT_TRUE(found) << ids.key(k);
        EXPECT_EQ(nameOf(id), QString::fromLatin1(ids.key(k)));
    }
}

TEST(EditorControls, ContainersComeFirstAndHoldTheirControls) {
    QSet<QString> made;
    for (const Control& c : all()) {
        const Control* holder = containerControl(c.container);
        if (holder) {
            EXPECT_TRUE(made.contains(holder->label()))
                << c.label().toStdString() << " before " << holder->label().toStdString();
            EXPECT_TRUE(holder->rect.contains(c.rect)) << c.label().toStdString();
        } else if (c.kind != Kind::Host) {
            EXPECT_TRUE(QRect(0, 0, 800, 560).contains(c.rect)) << c.label().toStdString();
        }
        made.insert(c.label());
    }
    EXPECT_EQ(parentOf(Container::ScriptGroup), Container::Script);
    EXPECT_EQ(parentOf(Container::DescGroup), Container::Description);
    EXPECT_EQ(parentOf(Container::Script), Container::Programs);
    EXPECT_EQ(parentOf(Container::Modules), Container::Window);
}

TEST(EditorControls, PagesHoldTheirShareOfTheControls) {
    std::map<int, int> perPage;
    for (const Control& c : all())
        ++perPage[pageOf(c.container)];
    // The tab panel, the close button, the separator and the host; the
    // Programs page with its two panel pages; the Overlays and Modules pages.
    EXPECT_EQ(perPage[-1], 4);
    EXPECT_EQ(perPage[0], 33);
    EXPECT_EQ(perPage[1], 23);
    EXPECT_EQ(perPage[2], 24);
}

TEST(EditorControls, HelpTagsBreakLinesAndPartsSplitAtTabs) {
    EXPECT_EQ(find(Id::beNew, 0)->helpTag(), "Create a New Empty \nProgam in Memory");
    EXPECT_EQ(find(Id::TabPanel1)->parts(),
              QStringList({"Programs", "Overlays", "Application Modules"}));
    EXPECT_EQ(find(Id::lbCode)->parts(), QStringList({"Line#", "Code", ""}));
    EXPECT_EQ(find(Id::beSaveMem, 2)->label(), "beSaveMem(2)");
}

}  // namespace
