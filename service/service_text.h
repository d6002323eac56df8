#pragma once

#include <QByteArray>
#include <QString>

// Text routines shared by every exchange with the web service.

// Form/URL encoding of the UTF-8 bytes of a text: space -> "+", unreserved
// characters kept, everything else as %XX with upper-case hex digits.
QString UrlEncode(const QString& text);

// Removes every character with a code of U+0020 or less from both ends.
QString TrimControl(const QString& text);

// The characters that embed, override or isolate a direction of writing
// (U+202A–U+202E, U+2066–U+2069). One of them in a reply or a file would turn
// the text after it around, so that a row reads other than it is; no text from
// the service or a file keeps them.
bool IsDirectionControl(char32_t c);
QString WithoutDirectionControls(const QString& text);

// Reply body -> text: UTF-8 decoded, without direction controls, then trimmed of
// control characters and blanks.
QString BytesToText(const QByteArray& bytes);

// Value of the first name="..." attribute in a fragment of markup, the name
// matched as a whole attribute name (at the start or after white space), with
// the four entities &amp; &quot; &lt; &gt; undone in one pass; empty when absent.
QString ExtractAttribute(const QString& fragment, const QString& name);
