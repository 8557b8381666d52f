#pragma once
// The command line's test fixture: quartel's words run in this process with
// their output captured, in a fresh working directory holding copies of the
// test designs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/cli.h"
#include "platform/files.h"

namespace plk {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Runs quartel's command line in this process; `make_pdf` stands in for the
// window build's PDF painter.
inline Outcome run(std::vector<std::string> words, const PdfExport& make_pdf = {}) {
    words.insert(words.begin(), "quartel");
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = run_cli(static_cast<int>(words.size()), argv.data(), make_pdf);
    Outcome o{status, ::testing::internal::GetCapturedStdout(), ::testing::internal::GetCapturedStderr()};
    return o;
}

inline std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Runs each test in a fresh working directory holding copies of the designs.
class Cli : public testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "plk_cli_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        old_ = fs::current_path();
        fs::current_path(dir_);
        for (const char* name : {"rect_10x8.pk1", "l_shape.pk1", "bad_letters.pk1"})
            fs::copy_file(std::string(PLK_TEST_DATA_DIR) + "/designs/" + name, name);
    }
    void TearDown() override {
        fs::current_path(old_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A copy of the 10 x 8 room with another material/style line.
    void write_rect(const std::string& name, const std::string& consumer) {
        std::string text = slurp("rect_10x8.pk1");
        const std::string old_line = "47.6377,7.5984,8,23.55,7.5,22,1";
        text.replace(text.find(old_line), old_line.size(), consumer);
        write_file_atomic(name, text);
    }
    // A design through `corners` (design pixels, 36 to the foot), English
    // (unit_system 1) or metric (2), the 10 x 8 room's material, and `extra`
    // lines (CR LF each) after it.
    static void write_design(const std::string& name, const std::vector<std::pair<double, double>>& corners,
                             int unit_system = 1, const std::string& extra = "") {
        std::string t = "UNIFORMAT\r\n[PK]\r\n0.083334,3," + std::to_string(unit_system) +
                        "\r\n[ENDSEC]\r\n[OUTLINE]\r\n[x1/y1/x2/y2]\r\n";
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const auto& a = corners[i];
            const auto& b = corners[(i + 1) % corners.size()];
            auto num = [](double v) {
                std::ostringstream o;
                o.precision(15);
                o << v;
                return o.str();
            };
            t += num(a.first) + "," + num(a.second) + "," + num(b.first) + "," + num(b.second) + "\r\n";
        }
        t += "[ENDSEC]\r\n[CONSUMER]\r\n47.6377,7.5984,8,23.55,7.5,22,1\r\n[ENDSEC]\r\n" + extra;
        write_file_atomic(name, t);
    }
    // Width and height of a GIF's logical screen.
    static std::pair<int, int> gif_size(const std::string& path) {
        const std::string b = slurp(path);
        if (b.size() < 10 || b.compare(0, 4, "GIF8") != 0) return {0, 0};
        auto u16 = [&](int at) { return (unsigned char)b[at] | ((unsigned char)b[at + 1] << 8); };
        return {u16(6), u16(8)};
    }
    fs::path dir_, old_;
};

}  // namespace plk
