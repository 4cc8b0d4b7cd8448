#include "ui_support/like_flow.h"

#include "ui_support/message_service.h"

namespace qorvel {

LikeResult LikeName(LikedNamesStore& store, MessageService& messages, QWidget* parent, const QString& title,
                    std::string_view name, LikeNotice notice) {
  const LikeOutcome outcome = store.Like(name);
  switch (outcome.result) {
    case LikeResult::Added:
      if (notice == LikeNotice::Message)
        messages.Information(parent, title, QStringLiteral("已加入到喜欢的列表!"));
      break;
    case LikeResult::AlreadyLiked:
      messages.Information(parent, title, QStringLiteral("已经关注了!"));
      break;
    case LikeResult::Failed:
      messages.Error(parent, title, outcome.reason);
      break;
  }
  return outcome.result;
}

}  // namespace qorvel
