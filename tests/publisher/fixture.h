// A small set of site sources, written into a temporary folder, and the site
// built from them.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "publisher/publisher.h"
#include "publisher/site_builder.h"
#include "support/temp_dir.h"

namespace qorvel::publisher::testing {

namespace fs = std::filesystem;

inline void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

using TempDir = qorvel::testing::TempDir;

// The publisher of a site folder serving on its own thread from construction
// to destruction. port() is the port bound (options.port 0 takes a free
// one), -1 when binding failed; the server then does not run.
class RunningPublisher {
 public:
  RunningPublisher(const fs::path& site, ServerOptions options)
      : publisher_(site), server_(publisher_, std::move(options)), port_(server_.Bind()) {
    if (port_ <= 0) return;
    thread_ = std::thread([this] { server_.Run(); });
    while (!server_.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~RunningPublisher() {
    if (!thread_.joinable()) return;
    server_.Stop();
    thread_.join();
  }
  RunningPublisher(const RunningPublisher&) = delete;
  RunningPublisher& operator=(const RunningPublisher&) = delete;

  const Publisher& publisher() const { return publisher_; }
  int port() const { return port_; }

 private:
  Publisher publisher_;
  PublisherServer server_;
  int port_;
  std::thread thread_;
};

// The bytes of the fixture's tutorial video: a WebM header and some filler.
inline std::string FixtureVideo() {
  std::string video("\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01", 9);
  for (int i = 0; i < 3000; ++i) video.push_back(static_cast<char>(i % 251));
  return video;
}

// Sources with a little of everything and some gaps: the daily category has
// bodies for days 1 and 2 only, 新生儿护理 for its first article of two, the
// naming list (11 titles, pages -9 to 1) for -9, 0 and 1.
inline void WriteFixtureSources(const fs::path& data) {
  WriteText(data / "reference/parenting_titles.txt",
            "# titles\n[育儿知识天天读|/育儿知识/]\n[新生儿护理|/新生儿护理/]\n给宝宝洗澡\n脐带的护理\n");
  std::string naming;
  for (int r = 0; r < 11; ++r) naming += "取名文章" + std::to_string(r) + "\n";
  WriteText(data / "reference/naming_titles.txt", naming);
  WriteText(data / "site/articles/parenting/01.txt",
            "== 1 | 出生第一天\n第一天的宝宝大多在睡觉。\n\n== 2 | 第一次喂奶\n早接触、早吸吮。\n");
  WriteText(data / "site/articles/parenting/02.txt", "== 1\n水温以三十八度左右为宜。\n");
  WriteText(data / "site/articles/naming.txt",
            "== -9\n取名先看读音。\n== 0 | 起点\n第零篇。\n== 1\n最后一篇 <b>不是标签</b>。\n");
  WriteText(data / "site/surnames.txt", "王|王姓源自姬姓。\n李|李姓源自嬴姓。\n欧阳|欧阳是复姓。\n");
  WriteText(data / "site/dreams.txt",
            "手|梦见手，多与做事的能力有关。\n小孩、婴儿|梦见小孩或婴儿，象征新的开始。\n婴儿|梦见婴儿，"
            "预示新的希望。\n鸭子、兔子、老鼠|梦见小动物，日子热闹。\n");
  WriteText(data / "site/pages/index.htm",
            "<h1>首页</h1>\n<p><a href=\"{root}news/index.htm\">新闻</a></p>\n");
  WriteText(data / "site/pages/style.css", "body { margin: 0; }\n");
  WriteText(data / "site/pages/news/index.htm", "<h1>最新动态</h1>\n<p>新版发布。</p>\n");
  // One tutorial with its text and video, one whose video is not recorded yet.
  WriteText(data / "site/tutorials/naming.htm",
            "<p>先填姓氏。</p>\n<img src=\"images/step.svg\" alt=\"\">\n");
  WriteText(data / "site/tutorials/videos/naming.webm", FixtureVideo());
  WriteText(data / "site/tutorials/poetry.htm", "<p>选一首诗。</p>\n");
  WriteText(data / "site/pages/tutorials/images/step.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n");
  WriteText(data / "pools/boys_one.txt", "# boys\n轩\n浩\n");
  WriteText(data / "pools/girls_one.txt", "婷\n");
  WriteText(data / "pools/boys_two.txt", "子轩\n浩然\n");
  WriteText(data / "pools/girls_two.txt", "欣怡\n");
  WriteText(data / "pools/nicknames.txt", "豆豆\n");
  WriteText(data / "pools/version.txt", "2026.7\n");
}

}  // namespace qorvel::publisher::testing
