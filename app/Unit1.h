// SPDX-License-Identifier: MIT
#pragma once
// The main window: the port it listens on, the last message, its sender, and
// the bulb that lamp commands switch.

#include "TApplication.h"
#include "TEdit.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TNMUDP.h"
#include "TStatusBar.h"

class TForm1 : public TForm {
public: // published: the form definition binds these by name
    TNMUDP* NMUDP1 = nullptr; // listener
    TStatusBar* StatusBar1 = nullptr; // status
    TLabel* Label1 = nullptr; // port
    TEdit* Edit1 = nullptr; // port
    TLabel* Label2 = nullptr; // message
    TEdit* Edit2 = nullptr; // message
    TLabel* Label3 = nullptr; // sender
    TEdit* Edit3 = nullptr; // sender
    TImage* Image1 = nullptr; // unlit
    TImage* Image2 = nullptr; // lit
    void FormCreate(TObject* Sender);
    void NMUDP1DataReceived(TComponent* Sender, int NumberBytes, AnsiString FromIP, int Port);

public:
    explicit TForm1(TComponent* Owner);
    const PublishedNames& published() const override;
};

extern TForm1* Form1;
