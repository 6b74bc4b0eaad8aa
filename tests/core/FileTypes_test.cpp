/*
 * Checks how an item's name becomes a file name that can be saved, with the extension of its file
 * type.
 */
#include "core/FileTypes.h"

#include <gtest/gtest.h>

namespace {

TEST(FileTypes, TheFileNameASaveProposesIsTheItemsName) {
    // Leading and trailing spaces and dots are dropped; a name with nothing left becomes Untitled.
    const struct {
        const char* item;
        const char* file;
    } cases[] = {
        {"New Program 4 A QQ", "New Program 4 A QQ.pzt"},
        {"Trig", "Trig.pzt"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j.pzt"},
        {"tab\there", "tab_here.pzt"},
        {" .hidden. ", "hidden.pzt"},
        {"", "Untitled.pzt"},
        {"...", "Untitled.pzt"},
        {"Σ+ µ", "Σ+ µ.pzt"},
    };
    // Read as UTF-8, since Σ and µ must come through unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(FileTypes::FProgram().fileName(QString::fromUtf8(c.item)), c.file) << c.item;
    EXPECT_EQ(FileTypes::FOverlay().fileName("Keys"), "Keys.ozt");
    EXPECT_EQ(FileTypes::FModule().fileName("Tools"), "Tools.azt");
}

}  // namespace
