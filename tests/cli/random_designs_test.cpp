// Random designs through the headless run, both plans: outlines simple,
// self-crossing and degenerate, odd materials and rules. Every run either
// lays the design out or refuses it with a message, and a refused run
// writes nothing. (Speed is measured in bench/, not here.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_fixture.h"
#include "random_design.h"
#include "platform/files.h"

namespace plk {
namespace {

class RandomDesigns : public Cli, protected RandomDesignMaker {};

TEST_F(RandomDesigns, EveryRunLaysOutOrRefusesAndARefusedOneWritesNothing) {
    int laid = 0, refused = 0;
    for (int i = 0; i < 80; ++i) {
        std::string kind, material;
        const Corners c = outline(kind);
        write_file_atomic("random.pk1", design_text(c, material));
        const std::vector<std::string> extra = rules();
        for (const char* plan : {"classic", "installer"}) {
            const std::string what = "design " + std::to_string(i) + " (" + kind + ", " + material + "), " + plan;
            const Outcome o = run(random_run_words(i, plan, "random.pk1", "cut.csv", "", extra));
            if (o.status == 0) {
                ++laid;
                EXPECT_NE(o.out.find("\nBoards: "), std::string::npos) << what;
                EXPECT_EQ(slurp("cut.csv").rfind("piece,row,board,", 0), 0u) << what;
                EXPECT_EQ(file_exists("fdraw.gif"), i % 4 == 0) << what;
            } else {
                ++refused;
                EXPECT_EQ(o.status, 1) << what;
                EXPECT_EQ(o.out, "") << what;
                EXPECT_GT(o.err.size(), 1u) << what;
                EXPECT_EQ(o.err.find("quartel: "), std::string::npos) << what << ": not our message: " << o.err;
                EXPECT_FALSE(file_exists("cut.csv")) << what << ": " << o.err;
                EXPECT_FALSE(file_exists("fdraw.gif")) << what << ": " << o.err;
            }
            fs::remove("cut.csv");
            fs::remove("fdraw.gif");
        }
    }
    // Both outcomes are reached; the property is not met by refusing all.
    EXPECT_GT(laid, 40);
    EXPECT_GT(refused, 40);
    RecordProperty("laid_out", laid);
    RecordProperty("refused", refused);
}

}  // namespace
}  // namespace plk
