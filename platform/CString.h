// CString: the multibyte string type the conversion code passes paths and
// messages in. Paths are UTF-8 here; no byte of a multibyte character is below
// 0x80, so byte-wise trimming and separator searches never split a character.
#pragma once

#include <string>

class CString {
   public:
    CString() = default;
    CString(const char* text) : m_text(text ? text : "") {}
    CString(const std::string& text) : m_text(text) {}

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    const char* GetString() const { return m_text.c_str(); }
    const std::string& Str() const { return m_text; }

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    // Byte index of the last occurrence of ch, or -1.
    int ReverseFind(char ch) const;
    // Lower-cases ASCII letters only; bytes of multibyte characters stay as they are.
    CString& MakeLower();
    // Removes trailing single-byte white space (space, tab, line breaks).
    CString& TrimRight();

    CString& operator+=(const CString& other) {
        m_text += other.m_text;
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_text + b.m_text); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const char* b) { return a.m_text == (b ? b : ""); }

   private:
    std::string m_text;
};
