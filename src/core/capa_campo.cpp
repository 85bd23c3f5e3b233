#include "core/capa_campo.h"

#include "core/campos_entrada.h"
#include "core/globales.h"
#include "core/propiedades_control.h"
#include "platform/text/formato.h"
#include "platform/ui/dialogos.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

namespace {

constexpr char kInstalada[] = "CapaCampo";
constexpr char kPasoPropio[] = "CapaPasoPropio";
// The text the program last put into the box (a record shown, a value chosen or computed).
constexpr char kTextoPropio[] = "CapaTextoPropio";

void Nombrar(QLineEdit* campo, const QString& fallo);

bool EsDigito(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool SoloDigitos(QStringView t) {
    return std::all_of(t.begin(), t.end(), EsDigito);
}

QChar Letra(const QString& tag) {
    return tag.isEmpty() ? QChar() : tag.front();
}

int Numero(QStringView t) {
    return static_cast<int>(ValorInicial(t));
}

// Characters 2-3: the length of a text, date or integer; the integer digits of a decimal number.
int Ancho(const QString& tag) {
    return Numero(QStringView(tag).mid(1, 2));
}

bool EsDecimal(QChar letra) {
    return letra == u'D' || letra == u'S' || letra == u'B' || letra == u'P' || letra == u'U';
}

// The numbers that take a sign: the others refuse a minus as their keys do.
bool ConSigno(QChar letra) {
    return letra == u'D' || letra == u'S' || letra == u'B';
}

bool EsNumero(QChar letra) {
    return letra == u'N' || letra == u'n' || EsDecimal(letra);
}

int Decimales(const QString& tag) {
    return EsDecimal(Letra(tag)) ? Numero(QStringView(tag).mid(3, 2)) : 0;
}

// The characters a box of the format takes as typed: nothing for no limit.
int Longitud(const QString& tag) {
    const QChar letra = Letra(tag);
    if (letra == u'A' || letra == u'N' || letra == u'n' || letra == u'F' || letra == u'C')
        return Ancho(tag);
    if (EsDecimal(letra))
        return Ancho(tag) + Decimales(tag) + 1;
    return 0;
}

// The pairs of the tag's list part (width, rows, then display texts and codes by "|").
QStringList ParesDeLista(const QString& tag) {
    const QString parte = tag.mid(5);
    if (parte.size() <= 6)
        return {};
    return parte.mid(6).split(u'|');
}

// The display texts of the tag's value list.
QStringList ValoresDeLista(const QString& tag) {
    QStringList valores;
    const QStringList pares = ParesDeLista(tag);
    for (qsizetype i = 0; i + 1 < pares.size(); i += 2)
        valores << pares[i];
    return valores;
}

// A text as a list entry is recognised: without accents, case or the blanks around and between
// its words.
QString Plegado(const QString& texto) {
    const QString descompuesto = texto.simplified().normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(descompuesto.size());
    for (const QChar c : descompuesto)
        if (c.category() != QChar::Mark_NonSpacing)
            r += c;
    return r.toCaseFolded();
}

// The decimals a plain number holds, past its last significant one.
qsizetype DecimalesDe(const QString& numero) {
    const qsizetype coma = numero.indexOf(u',');
    if (coma < 0)
        return 0;
    QStringView fraccion = QStringView(numero).mid(coma + 1);
    while (!fraccion.isEmpty() && fraccion.back() == u'0')
        fraccion.chop(1);
    return fraccion.size();
}

// Whether a plain number's integer digits, past its leading zeros, are more than the box's.
bool Desborda(const QString& tag, QStringView numero) {
    if (numero.startsWith(u'-'))
        numero = numero.mid(1);
    bool sinFraccion = true;
    if (const qsizetype coma = numero.indexOf(u','); coma >= 0) {
        const QStringView fraccion = numero.mid(coma + 1);
        sinFraccion = std::all_of(fraccion.begin(), fraccion.end(), [](QChar c) { return c == u'0'; });
        numero = numero.left(coma);
    }
    while (numero.size() > 1 && numero.front() == u'0')
        numero = numero.mid(1);
    const int ancho = Ancho(tag);
    // A percentage box of two digits holds a whole 100 % (a partner's whole share).
    if (ancho == 2 && Decimales(tag) > 0 && numero == u"100" && sinFraccion)
        return false;
    return ancho > 0 && numero.size() > ancho;
}

// Whether a plain number fits the box as its keys would have let it be typed.
bool Cabe(const QString& tag, const QString& numero) {
    if (numero.startsWith(u'-') && !ConSigno(Letra(tag)))
        return false; // an integer box, or a number without sign, takes none
    return !Desborda(tag, numero) && DecimalesDe(numero) <= Decimales(tag);
}

// A text of the program's own making, or one the user gave whole (a paste, a drop): the line
// breaks a copied cell brings become nothing at the end and a blank inside.
QString UnaLinea(QString texto) {
    texto.remove(u'\r');
    while (texto.endsWith(u'\n'))
        texto.chop(1);
    texto.replace(u'\n', u' ');
    return texto;
}

// A day and month box ("F05"): what a paste of a day and month, or of a whole date of the fiscal
// year, puts in it ("dd/mm"); nothing for a whole date of another year or no date.
std::optional<QString> DiaMesPegado(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.size() <= 5)
        return t;
    const std::optional<QDate> f = FechaDeCampo(t);
    if (!f || f->year() != kAnyoFiscal)
        return std::nullopt;
    return f->toString(QStringLiteral("dd/MM"));
}

// Why a paste or a drop the box's format refuses cannot go in, as the user is told.
QString MotivoPegadoRechazado(const QString& tag, const QString& texto) {
    const QChar letra = Letra(tag);
    if (EsNumero(letra)) {
        const std::optional<QString> numero = NumeroDeCampo(tag, texto);
        if (!numero)
            return QStringLiteral("no es un número.");
        if (numero->startsWith(u'-') && !ConSigno(letra))
            return QStringLiteral("esta casilla no admite números negativos.");
        if (Desborda(tag, *numero))
            return u"esta casilla admite " + QString::number(Ancho(tag)) + u" cifras enteras.";
        const int decimales = Decimales(tag);
        return decimales == 0 ? QStringLiteral("esta casilla no admite decimales.")
                              : u"esta casilla admite " + QString::number(decimales) +
                                    u" decimales.";
    }
    if (letra == u'L')
        return u"no es un valor de la lista (" + ValoresDeLista(tag).join(QStringLiteral(", ")) +
               u").";
    if (letra == u'F') {
        const std::optional<QDate> f = FechaDeCampo(texto.trimmed());
        if (f && Ancho(tag) == 5)
            return u"la fecha no es del año " + QString::number(kAnyoFiscal) + u'.';
        if (!f && Ancho(tag) == 5)
            return QStringLiteral("no es una fecha.");
    }
    if (letra == u'C') {
        const QString codigo = texto.trimmed();
        if (!std::all_of(codigo.cbegin(), codigo.cend(), CaracterCodigoValido))
            return QStringLiteral("un código solo admite letras, cifras y \"-\".");
    }
    return u"esta casilla admite " + QString::number(Longitud(tag)) + u" caracteres.";
}

// The check of a box's text by its format alone: what its keys would let in.
QValidator::State ComprobarTexto(const QString& tag, const QString& texto) {
    switch (Letra(tag).unicode()) {
    case u'N':
        return std::all_of(texto.cbegin(), texto.cend(),
                           [](QChar c) { return EsDigito(c) || c == u'.'; }) &&
                       !NoCabe(tag, texto)
                   ? QValidator::Acceptable
                   : QValidator::Invalid;
    case u'n':
        return SoloDigitos(texto) && !NoCabe(tag, texto) ? QValidator::Acceptable : QValidator::Invalid;
    case u'C':
        return std::all_of(texto.cbegin(), texto.cend(), CaracterCodigoValido) ? QValidator::Acceptable
                                                                                : QValidator::Invalid;
    case u'D':
    case u'P':
    case u'U': {
        QStringView t(texto);
        if (t.startsWith(u'-') && ConSigno(Letra(tag)))
            t = t.mid(1);
        const qsizetype coma = t.indexOf(u',');
        const bool bien =
            std::all_of(t.begin(), t.end(),
                        [](QChar c) { return EsDigito(c) || c == u'.' || c == u','; }) &&
            t.count(u',') <= 1 && (coma < 0 || !t.mid(coma).contains(u'.'));
        // A digit that makes the number too large for the box is refused, as a paste of it is.
        return bien && !NoCabe(tag, texto) ? QValidator::Acceptable : QValidator::Invalid;
    }
    case u'L': {
        if (ParesDeLista(tag).size() < 2)
            return QValidator::Acceptable;
        // The text is left as it is: the program's own may differ from the entry in case, and
        // what the user pastes or drops comes spelled as the list spells it (TextoPegado).
        if (EntradaDeLista(tag, texto))
            return QValidator::Acceptable;
        // An emptied box holds no value, and stores none: the program empties boxes so.
        return texto.trimmed().isEmpty() ? QValidator::Intermediate : QValidator::Invalid;
    }
    default:
        return QValidator::Acceptable;
    }
}

// The box's text is the program's. Qt takes back a user's edit the check refuses only when the
// text before it passed the check: a text of the program's its format refuses is put in again
// once it is known as the program's, so that the user's edits of it meet the check of his keys.
void TextoPropio(QLineEdit* campo, const QString& texto) {
    campo->setProperty(kTextoPropio, texto);
    if (ComprobarTexto(Tag(campo), texto) != QValidator::Invalid)
        return;
    const QSignalBlocker bloqueo(campo);
    const int cursor = campo->cursorPosition();
    campo->setText(QString());
    campo->setText(texto);
    campo->setCursorPosition(cursor);
}

// Puts the text a paste or a drop gives in place of the box's text: its blanks around trimmed,
// read by its format, refused whole as a key would be and named with why, never cut at the box's
// length.
void Poner(QLineEdit* campo, int desde, int hasta, const QString& insertado) {
    if (campo->isReadOnly())
        return;
    const QString actual = campo->text();
    const QString pegado = UnaLinea(insertado).trimmed();
    const QString nuevo = actual.left(desde) + pegado + actual.mid(hasta);
    const QString tag = Tag(campo);
    std::optional<QString> admitido = TextoPegado(tag, nuevo);
    QString motivo;
    // A box whose format sets no length takes what its keys would: no more than the box holds.
    if (admitido && Longitud(tag) == 0 && admitido->size() > campo->maxLength()) {
        admitido.reset();
        motivo = u"esta casilla admite " + QString::number(campo->maxLength()) + u" caracteres.";
    }
    if (!admitido) {
        // A minus where the format says why it takes none is told as its key is.
        if (motivo.isEmpty() && nuevo.contains(u'-') && RechazarSigno(tag))
            return;
        if (motivo.isEmpty())
            motivo = MotivoPegadoRechazado(tag, nuevo);
        QApplication::beep();
        Dialogos::Informacion(u"No se puede pegar \"" + pegado + u"\": " + motivo);
        return;
    }
    if (admitido->size() > campo->maxLength())
        campo->setMaxLength(int(admitido->size()));
    // One change of the user's: it meets the box's check and undo takes it back.
    campo->selectAll();
    campo->insert(*admitido);
}

void Pegar(QLineEdit* campo) {
    const QString texto = QGuiApplication::clipboard()->text();
    int desde = campo->cursorPosition();
    int hasta = desde;
    if (campo->hasSelectedText()) {
        desde = campo->selectionStart();
        hasta = desde + int(campo->selectedText().size());
    }
    Poner(campo, desde, hasta, texto);
}

// The ways in that QLineEdit would cut at its length before any check: the paste keys, the
// context menu's paste and a drop from elsewhere.
class EntradaCampo : public QObject {
public:
    explicit EntradaCampo(QLineEdit* campo) : QObject(campo), campo_(campo) {
        campo->installEventFilter(this);
        campo->setProperty(kTextoPropio, campo->text());
        // Every change comes as textChanged, the user's with textEdited just before it.
        connect(campo, &QLineEdit::textEdited, this, [this] { editado_ = true; });
        connect(campo, &QLineEdit::textChanged, this, [this](const QString& texto) {
            const bool editado = editado_;
            editado_ = false;
            if (!editado)
                propio(texto);
        });
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // A box being destroyed (its window closed with the focus in it) is a QLineEdit no
        // more: the focus it loses on the way is nobody's leave, and it must not be touched.
        if (objeto != campo_ || !qobject_cast<QLineEdit*>(objeto))
            return false;
        switch (evento->type()) {
        case QEvent::KeyPress: {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            if (tecla->matches(QKeySequence::Paste)) {
                if (!campo_->isReadOnly())
                    Pegar(campo_);
                return true;
            }
            // An Alt letter that is no access key of the window reaches the box: it does
            // nothing, rather than type its letter over the text.
            const Qt::KeyboardModifiers m = tecla->modifiers();
            if ((m & Qt::AltModifier) && !(m & Qt::ControlModifier) && !tecla->text().isEmpty() &&
                tecla->text().front().isPrint())
                return true;
            return false;
        }
        case QEvent::ContextMenu: {
            QMenu* menu = campo_->createStandardContextMenu();
            menu->setAttribute(Qt::WA_DeleteOnClose);
            // The box's own paste, known by its name or, where Qt gives it none, by the paste
            // shortcut its text ends with.
            const QString atajo =
                u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
            for (QAction* accion : menu->actions()) {
                if (accion->objectName() != u"edit-paste" && !accion->text().endsWith(atajo))
                    continue;
                accion->setObjectName(QStringLiteral("edit-paste"));
                disconnect(accion, &QAction::triggered, nullptr, nullptr);
                QLineEdit* campo = campo_;
                connect(accion, &QAction::triggered, campo, [campo] { Pegar(campo); });
            }
            menu->popup(static_cast<QContextMenuEvent*>(evento)->globalPos());
            return true;
        }
        case QEvent::FocusOut:
            salir(static_cast<QFocusEvent*>(evento)->reason());
            return false;
        case QEvent::Drop: {
            auto* soltado = static_cast<QDropEvent*>(evento);
            // A move inside the box is the box's own, checked as any change.
            if (soltado->source() == campo_ || !soltado->mimeData() ||
                !soltado->mimeData()->hasText())
                return false;
            const int posicion = campo_->cursorPositionAt(soltado->position().toPoint());
            Poner(campo_, posicion, posicion, soltado->mimeData()->text());
            soltado->acceptProposedAction();
            campo_->setFocus(Qt::MouseFocusReason);
            return true;
        }
        default:
            return false;
        }
    }

private:
    // A text the program put in is the program's to answer for, even one its format refuses (a
    // negative computed into a box without sign); the user's edits of it meet the check of his
    // keys.
    void propio(const QString& texto) { TextoPropio(campo_, texto); }

    // The box left for another control: a text it cannot read is named and the box keeps the
    // focus. Back to another window, a pop-up, the box's window closing or a click on a button
    // (whose action checks what it reads) are no leave of the user's to stop.
    void salir(Qt::FocusReason motivo) {
        if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason ||
            campo_->isReadOnly() || !campo_->isEnabled() || !campo_->isVisible())
            return;
        QWidget* destino = QApplication::focusWidget();
        if (!destino || destino->window() != campo_->window() ||
            (motivo == Qt::MouseFocusReason && qobject_cast<QAbstractButton*>(destino)))
            return;
        const QString tag = Tag(campo_);
        QString fallo = FalloFecha(tag, campo_->text());
        if (fallo.isEmpty() && !campo_->property(kPasoPropio).toBool())
            fallo = FalloCampo(tag, campo_->text());
        if (!fallo.isEmpty())
            Nombrar(campo_, fallo);
    }

    QLineEdit* campo_;
    bool editado_ = false; // the change under way is the user's
};

// A list box the program showed with a value and the user emptied (a cut, Delete) holds no
// value its list gives: a flag is "Sí" or "No", never nothing. A list with a blank entry, or a
// box the program left empty, stands empty.
QString FalloListaVaciada(const QLineEdit* campo) {
    const QString tag = Tag(campo);
    if (Letra(tag) != u'L' || !campo->text().trimmed().isEmpty() ||
        campo->property(kTextoPropio).toString().trimmed().isEmpty())
        return QString();
    const QStringList valores = ValoresDeLista(tag);
    if (valores.isEmpty() ||
        std::any_of(valores.cbegin(), valores.cend(),
                    [](const QString& v) { return v.trimmed().isEmpty(); }))
        return QString();
    return u"Este campo ha de tener un valor de la lista (" + valores.join(QStringLiteral(", ")) +
           u").";
}

// Tells why the box's text cannot stand and gives it the focus, its text selected.
void Nombrar(QLineEdit* campo, const QString& fallo) {
    Dialogos::Informacion(fallo);
    campo->setFocus(Qt::OtherFocusReason);
    // Selected once the box has finished losing the focus, which takes the selection away.
    QTimer::singleShot(0, campo, [campo] {
        if (campo->hasFocus())
            SeleccionarTexto(campo);
    });
}

} // namespace

bool CaracterCodigoValido(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           c == u'Ç' || c == u'ç' || c == u'Ñ' || c == u'ñ' || c == u'-';
}

std::optional<QString> NumeroDeCampo(const QString& /*formato*/, const QString& texto) {
    QString t = texto.trimmed();
    if (t.isEmpty())
        return QString();
    QString signo;
    if (t.startsWith(u'-')) {
        signo = QStringLiteral("-");
        t = t.mid(1);
    }
    if (t.isEmpty() || !std::all_of(t.cbegin(), t.cend(), [](QChar c) {
            return EsDigito(c) || c == u'.' || c == u',';
        }))
        return std::nullopt;
    if (t.count(u',') > 1)
        return std::nullopt;
    QString entera = t;
    QString fraccion;
    bool separador = false;
    if (const qsizetype coma = t.indexOf(u','); coma >= 0) {
        entera = t.left(coma);
        fraccion = t.mid(coma + 1);
        separador = true;
    } else if (t.count(u'.') == 1) {
        // One reading of a lone ".", as a Spanish user writes it: before exactly three digits
        // it separates thousands ("1.000"); before one or two it is the decimal point
        // ("1210.50", "12.5"); anything else is no number.
        const qsizetype punto = t.indexOf(u'.');
        const qsizetype cifras = t.size() - punto - 1;
        if (cifras == 1 || cifras == 2) {
            entera = t.left(punto);
            fraccion = t.mid(punto + 1);
            separador = true;
        } else if (cifras != 3) {
            return std::nullopt;
        }
    }
    if (fraccion.contains(u'.'))
        return std::nullopt;
    if (entera.contains(u'.')) {
        const QStringList grupos = entera.split(u'.');
        if (grupos.front().isEmpty() || grupos.front().size() > 3)
            return std::nullopt;
        for (qsizetype i = 1; i < grupos.size(); ++i)
            if (grupos[i].size() != 3)
                return std::nullopt;
        entera = grupos.join(QString());
    }
    if (entera.isEmpty() && fraccion.isEmpty())
        return std::nullopt;
    if (entera.isEmpty())
        entera = QStringLiteral("0");
    QString r = signo + entera;
    if (separador && !fraccion.isEmpty())
        r += u',' + fraccion;
    return r;
}

bool NoCabe(const QString& tag, const QString& texto) {
    if (!EsNumero(Letra(tag)))
        return false;
    const std::optional<QString> numero = NumeroDeCampo(tag, texto);
    return numero && Desborda(tag, *numero);
}

std::optional<QString> EntradaDeLista(const QString& tag, const QString& texto) {
    const QStringList pares = ParesDeLista(tag);
    for (qsizetype i = 0; i + 1 < pares.size(); i += 2)
        if (pares[i] == texto)
            return pares[i];
    const QString buscado = Plegado(texto);
    for (qsizetype i = 0; i + 1 < pares.size(); i += 2)
        if (Plegado(pares[i]) == buscado)
            return pares[i];
    return std::nullopt;
}

QString FalloCampo(const QString& tag, const QString& texto) {
    const QChar letra = Letra(tag);
    if (EsNumero(letra)) {
        const std::optional<QString> numero = NumeroDeCampo(tag, texto);
        if (!numero)
            return QStringLiteral("El valor tecleado no es un número.");
        const int decimales = Decimales(tag);
        if (DecimalesDe(*numero) <= decimales)
            return QString();
        return decimales == 0 ? QStringLiteral("Este campo no admite decimales.")
                              : u"Este campo admite " + QString::number(decimales) + u" decimales.";
    }
    if (letra == u'L') {
        if (texto.trimmed().isEmpty() || ParesDeLista(tag).size() < 2)
            return QString();
        if (EntradaDeLista(tag, texto) == texto)
            return QString();
        return QStringLiteral("El valor tecleado no está en la lista de valores.");
    }
    return QString();
}

QString FalloFecha(const QString& tag, const QString& texto) {
    if (Letra(tag) != u'F' || texto.trimmed().isEmpty())
        return QString();
    if (FechaDeCampo(texto))
        return QString();
    // A day and month of the year, as the entry windows and their limits take it.
    if (Ancho(tag) == 5)
        return QStringLiteral("La fecha es incorrecta. ");
    return QStringLiteral("La fecha tecleada no es correcta.");
}

std::optional<QDate> FechaDeCampo(const QString& texto) {
    return LeerFecha(CompletarFecha(texto), kAnyoFiscal);
}

bool RechazarSigno(const QString& tag) {
    if (Letra(tag) != u'P')
        return false;
    Dialogos::Mensaje(QStringLiteral("Esta casilla no admite importes negativos."),
                      Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion,
                      QStringLiteral("Importe"));
    return true;
}

QString CompletarFecha(const QString& texto) {
    QString t = texto.trimmed();
    if (t.contains(u'/') || t.contains(u'-') || t.contains(u'.'))
        return t;
    if (t.size() <= 2 || t.size() >= 9 || !SoloDigitos(t))
        return t;
    if (t.size() % 2 == 1)
        t.prepend(u'0');
    if (t.size() == 4)
        return t.left(2) + u'-' + t.mid(2, 2);
    return t.left(2) + u'-' + t.mid(2, 2) + u'-' + t.mid(4);
}

std::optional<QString> TextoPegado(const QString& tag, const QString& texto) {
    const QChar letra = Letra(tag);
    if (letra == u'N' || letra == u'n' || letra == u'D' || letra == u'P' || letra == u'U') {
        // What the keys of these boxes never let in is refused as they would.
        const std::optional<QString> numero = NumeroDeCampo(tag, texto);
        if (!numero || !Cabe(tag, *numero))
            return std::nullopt;
        return numero;
    }
    if (letra == u'S' || letra == u'B') {
        // Any key goes in: a text that is no number stays, to be named when the box is left.
        if (const std::optional<QString> numero = NumeroDeCampo(tag, texto);
            numero && Cabe(tag, *numero))
            return numero;
    } else if (letra == u'L') {
        if (ParesDeLista(tag).size() < 2)
            return texto;
        return EntradaDeLista(tag, texto);
    } else if (letra == u'C') {
        // A code copied from a list comes with blanks around it; any other character is refused.
        const QString codigo = texto.trimmed();
        if (!std::all_of(codigo.cbegin(), codigo.cend(), CaracterCodigoValido) ||
            codigo.size() > Longitud(tag))
            return std::nullopt;
        return codigo;
    } else if (letra == u'F' && Ancho(tag) == 5) {
        return DiaMesPegado(texto);
    }
    if (const int largo = Longitud(tag); largo > 0 && texto.size() > largo)
        return std::nullopt;
    return texto;
}

ValidadorCampo::ValidadorCampo(QLineEdit* campo) : QValidator(campo), campo_(campo) {}

QValidator::State ValidadorCampo::validate(QString& texto, int&) const {
    const State estado = ComprobarTexto(Tag(campo_), texto);
    if (estado == Invalid && texto == campo_->property(kTextoPropio).toString())
        return Acceptable;
    return estado;
}

void InstalarCapaCampo(QLineEdit* campo) {
    if (!campo || campo->property(kInstalada).toBool())
        return;
    campo->setProperty(kInstalada, true);
    campo->setValidator(new ValidadorCampo(campo));
    new EntradaCampo(campo);
}

bool TieneCapaCampo(const QLineEdit* campo) {
    return campo && campo->property(kInstalada).toBool();
}

void SalidaConPasoPropio(QLineEdit* campo) {
    if (campo)
        campo->setProperty(kPasoPropio, true);
}

void TextoDelPrograma(QLineEdit* campo) {
    if (TieneCapaCampo(campo))
        TextoPropio(campo, campo->text());
}

bool RechazarCampo(QLineEdit* campo, bool fechas) {
    if (!campo)
        return false;
    QString fallo = FalloCampo(Tag(campo), campo->text());
    if (fallo.isEmpty() && fechas)
        fallo = FalloFecha(Tag(campo), campo->text());
    if (fallo.isEmpty())
        fallo = FalloListaVaciada(campo);
    if (fallo.isEmpty())
        return false;
    Nombrar(campo, fallo);
    return true;
}

bool ComprobarCampos(const QList<QLineEdit*>& campos, bool fechas) {
    for (QLineEdit* campo : campos) {
        // What the user cannot change is the program's to answer for.
        if (!campo || !campo->isEnabled() || campo->isReadOnly())
            continue;
        if (RechazarCampo(campo, fechas))
            return false;
    }
    return true;
}
