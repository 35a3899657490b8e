// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include "DecimalText.h"

#include <algorithm>

// Connects a form's UDP listener to its widgets. published() pairs names with member pointers,
// FormCreate sets the listener's port from a text field, and NMUDP1DataReceived then shows a
// datagram's text, origin and size and switches two images.
TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* Owner)
    : TForm(Owner)
{
}

const PublishedNames& TForm1::published() const
{
    // A function-local static is built on the first call and outlives it, so the returned
    // reference stays valid.
    static const PublishedNames names {
        "TForm1",
        {
            publishedField("NMUDP1", &TForm1::NMUDP1),
            publishedField("StatusBar1", &TForm1::StatusBar1),
            publishedField("Label1", &TForm1::Label1),
            publishedField("Edit1", &TForm1::Edit1),
            publishedField("Label2", &TForm1::Label2),
            publishedField("Edit2", &TForm1::Edit2),
            publishedField("Label3", &TForm1::Label3),
            publishedField("Edit3", &TForm1::Edit3),
            publishedField("Image1", &TForm1::Image1),
            publishedField("Image2", &TForm1::Image2),
        },
        {
            publishedMethod("FormCreate", &TForm1::FormCreate),
            publishedMethod("NMUDP1DataReceived", &TForm1::NMUDP1DataReceived),
        },
    };
    return names;
}

void TForm1::FormCreate([[maybe_unused]] TObject* Sender)
{
    // The port is read from the field here only; this code does not look at later edits to Edit1.
    NMUDP1->LocalPort = StrToInt(Edit1->Text);
}

void TForm1::NMUDP1DataReceived(
    [[maybe_unused]] TComponent* Sender, [[maybe_unused]] int NumberBytes, AnsiString FromIP, [[maybe_unused]] int Port)
{
    char MessageBuffer[256];
    int Count = 0;
    NMUDP1->ReadBuffer(MessageBuffer, sizeof MessageBuffer, Count);

    // The text ends at the first zero byte; the count still counts every byte read.
    const char* TextEnd = std::find(MessageBuffer, MessageBuffer + Count, '\0');
    // For the four bytes 'o', 'n', 0, 'x' the text is "on", while the status bar reports 4 bytes.
    Edit2->Text = std::string_view(MessageBuffer, static_cast<std::size_t>(TextEnd - MessageBuffer));
    Edit3->Text = FromIP;
    StatusBar1->SimpleText = IntToStr(Count) + " bytes received!";

    // These tests read back the text stored in Edit2 above, so that assignment must come first.
    // Text matching neither list leaves both images as they were.
    if (Edit2->Text == "on" || Edit2->Text == "On" || Edit2->Text == "ON") {
        Image1->Visible = false;
        Image2->Visible = true;
    }
    if (Edit2->Text == "off" || Edit2->Text == "Off" || Edit2->Text == "OFF") {
        Image1->Visible = true;
        Image2->Visible = false;
    }
}
