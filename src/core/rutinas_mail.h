#pragma once

#include "platform/shell/correo.h"
#include "platform/ui/pagina_web.h"

#include <QList>
#include <QString>
#include <QStringList>

// Handing a message, an address or a document to the user's desktop programs. None of these
// reaches the error reporter: failures are told to the user, or ignored where nobody waits for
// an answer.

// The text of a mail result code followed by a blank and the code in brackets,
// "Fallo enviando correo [2]"; an unknown code gives " [code]".
QString TextoErrorMapi(int codigo);

// Opens a new message in the user's mail program, filled in, for the user to send. A failure is
// shown with TextoErrorMapi.
void EnviarCorreoMapi(const QStringList& adjuntos, const QList<Correo::Destinatario>& destinatarios,
                      const QString& asunto, const QString& cuerpo);

// Opens a "mailto:" link with the desktop. Answers the desktop's result: above 32 is success.
int EnviarMailTo(const QString& direccion, const QString& copia, const QString& copiaOculta,
                 const QString& asunto, const QString& cuerpo);

// Opens a text file in the desktop's text viewer. Answers a positive number when it was opened,
// 0 when not.
int AbrirBlocNotas(const QString& ruta);
