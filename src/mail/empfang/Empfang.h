#pragma once
// Connects the message list and the receiving wizard to the mail panel's buttons.
namespace mail {
void Empfang_einrichten();
} // namespace mail
