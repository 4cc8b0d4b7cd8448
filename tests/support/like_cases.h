// The three outcomes of a "喜欢" and the one message each shows, as a Qt Test
// data table shared by every window that offers the like.
#pragma once

#include <QString>
#include <QTest>
#include <filesystem>
#include <string>

#include "base/builtin_texts.h"
#include "session/liked_names_store.h"
#include "support/scripted_messages.h"

namespace qorvel::testing {

enum class LikeCase { Added, AlreadyLiked, CannotWrite };

// Columns "likeCase", "kind" and "text", one row per outcome.
inline void AddLikeCaseRows() {
  QTest::addColumn<LikeCase>("likeCase");
  QTest::addColumn<ShownMessage::Kind>("kind");
  QTest::addColumn<QString>("text");
  QTest::newRow("added") << LikeCase::Added << ShownMessage::Kind::Information
                         << QString::fromUtf8("已加入到喜欢的列表!");
  QTest::newRow("already liked") << LikeCase::AlreadyLiked << ShownMessage::Kind::Information
                                 << QString::fromUtf8("已经关注了!");
  QTest::newRow("cannot write") << LikeCase::CannotWrite << ShownMessage::Kind::Error
                                << QString::fromStdString(BuiltinTextUtf8(TextRole::LikedNamesSaveFailed));
}

// Sets the case up before the click: `name` (GBK) liked already, or a folder
// where server.ini should be.
inline void PrepareLikeCase(LikeCase likeCase, LikedNamesStore& liked, const std::filesystem::path& serverIni,
                            const std::string& name) {
  if (likeCase == LikeCase::AlreadyLiked && liked.Like(name).result != LikeResult::Added)
    qFatal("could not like beforehand");
  if (likeCase == LikeCase::CannotWrite) {
    std::filesystem::remove(serverIni);
    std::filesystem::create_directory(serverIni);
  }
}

}  // namespace qorvel::testing

Q_DECLARE_METATYPE(qorvel::testing::LikeCase)
Q_DECLARE_METATYPE(qorvel::testing::ShownMessage::Kind)
