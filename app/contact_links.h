#pragma once
// The ways to the author: the blog page and the messenger chat, opened by the shell.
#include <string>

namespace radar {

// Hands the link to the shell to open with the program registered for its scheme. Does not
// wait for that program; a scheme without one opens nothing and shows nothing.
void OpenLink(const std::string& link);

// The messenger link: a chat with the author.
void OpenContactLink();

// The tray menu's "反馈给作者": the blog page, then the chat.
void FeedbackToAuthor();

} // namespace radar
