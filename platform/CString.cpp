// CString operations: cutting, searching, case and blank trimming.
#include "platform/CString.h"

#include <algorithm>

// Cuts, searches and edits the text held in m_text, counting in bytes, not characters. Left, Right
// and Mid first clamp their argument to 0..GetLength() and return a new string, so on a text of 3
// bytes Left(9) gives all of it and Mid(9) nothing. MakeLower and TrimRight change the string
// itself and return it for chaining.
CString CString::Left(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.substr(m_text.size() - static_cast<size_t>(count)));
}

CString CString::Mid(int first) const {
    first = std::clamp(first, 0, GetLength());
    return CString(m_text.substr(static_cast<size_t>(first)));
}

int CString::ReverseFind(char ch) const {
    const size_t at = m_text.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString& CString::MakeLower() {
    for (char& c : m_text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return *this;
}

CString& CString::TrimRight() {
    size_t end = m_text.size();
    while (end > 0) {
        const char c = m_text[end - 1];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') break;
        --end;
    }
    m_text.resize(end);
    return *this;
}
