// The one way a window adds a name to the liked list: through the store,
// with the same messages everywhere.
#pragma once

#include <QString>
#include <string_view>

#include "session/liked_names_store.h"

class QWidget;

namespace qorvel {

class MessageService;

// Whether success is told by a message or by the caller's own control (the
// name box's button turns into "已关注").
enum class LikeNotice { Message, ButtonOnly };

// Adds `name` (GBK) and tells the user: "已加入到喜欢的列表!" when it was
// added (not with ButtonOnly), "已经关注了!" when it was liked already, and an
// error box with the store's reason when it could not be saved. Every window
// that offers "喜欢" calls this.
LikeResult LikeName(LikedNamesStore& store, MessageService& messages, QWidget* parent, const QString& title,
                    std::string_view name, LikeNotice notice = LikeNotice::Message);

}  // namespace qorvel
