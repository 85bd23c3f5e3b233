/*
 * Runs the "Datos previos" dialog of the modules card: two digit fields, three yes-or-no boxes and
 * three option groups, filled from the card's DatosPrevios list when the dialog is built and
 * written back to it on "&Aceptar". Saving then builds an EntradaIndices from that list, the
 * card's epigraph and season-days fields and two taxpayer columns, passes it to CalcularIndices,
 * and writes each returned text into the matching card field. The card then recomputes through
 * Calculo, and its option label 1 is tagged "*". The constructor calls AsignarValores, so the
 * card's DatosPrevios is read as it stands when the dialog is made.
 */
#include "taxpayers/modulos_empre_indices.h"

#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/filtro_campo.h"
#include "core/propiedades_control.h"
#include "core/tratar_error.h"
#include "maintenance/diccionario_campos.h"
#include "maintenance/ventana_registro.h"
#include "platform/error_sistema.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/puntero.h"
#include "taxpayers/indices_modulos.h"
#include "taxpayers/modulos_empre.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Builds a titled box with one radio button per text, all in one exclusive QButtonGroup whose ids
// are the texts' positions, so id 0 is the first text. The group is parented to padre rather than
// to the box, and it is returned so that checkedId can be read and set later.
QButtonGroup* GrupoOpcionesDatos(QWidget* padre, QVBoxLayout* capa, const QString& titulo,
                       const QStringList& textos) {
    auto* caja = new QGroupBox(titulo, padre);
    auto* dentro = new QVBoxLayout(caja);
    auto* grupo = new QButtonGroup(padre);
    grupo->setExclusive(true);
    for (int i = 0; i < textos.size(); ++i) {
        auto* boton = new QRadioButton(textos[i], caja);
        dentro->addWidget(boton);
        grupo->addButton(boton, i);
    }
    capa->addWidget(caja);
    return grupo;
}

// The selection of a group from an entry's option number; no selection when it is none.
void SeleccionarOpcionDatos(QButtonGroup* grupo, const QString& entrada) {
    bool ok = false;
    const int n = entrada.trimmed().toInt(&ok);
    // Exclusivity is turned off while clearing, because an exclusive group does not let its
    // checked button be unchecked. With it off, every button ends unchecked before the new choice
    // is applied.
    grupo->setExclusive(false);
    for (QAbstractButton* b : grupo->buttons())
        b->setChecked(false);
    grupo->setExclusive(true);
    // Only a number that parses and names an existing id selects a button. With four options, "2"
    // selects the third one, while "", "x" or "9" leave the group with no selection.
    if (ok && grupo->button(n))
        grupo->button(n)->setChecked(true);
}

// A taxpayer's data: the taxpayer window's field of that column when it is open, else its row.
QString DatoContribuyenteIndices(const QString& codigo, const QString& columna) {
    // When a taxpayer window is open, the "EntradaDatos" dictionary is searched for the field
    // bound to the column, and that window's text is returned, so values still being edited there
    // are used. If the hook is unset, no window is open or no field matches, the stored row is
    // read instead.
    if (VentanaCampos* v = Servicios().ventanaContribuyente ? Servicios().ventanaContribuyente()
                                                           : nullptr) {
        if (const DiccionarioVentana* d = DiccionarioDeVentana(QStringLiteral("EntradaDatos")))
            for (const CampoVentana& c : d->campos)
                if (c.columna == columna && v->Cmp(c.indice))
                    return v->Cmp(c.indice)->text();
    }
    // The column name is placed into the query text, and the code is bound as a parameter. A
    // missing row or an ErrorSistema gives an empty string rather than an error.
    try {
        Recordset rs = DbGeneral.openRecordset(
            QStringLiteral("SELECT [%1] FROM Contribuyentes WHERE Codigo = ?").arg(columna),
            {codigo}, TipoRecordset::Snapshot);
        return rs.eof() ? QString() : rs.value(0).toString();
    } catch (const ErrorSistema&) {
        return QString();
    }
}

} // namespace

ModulosEmpreIndices::ModulosEmpreIndices(ModulosEmpre& tarjeta, QWidget* padre)
    : QDialog(padre), tarjeta_(tarjeta) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("ModulosEmpreIndices"));
    setWindowTitle(QStringLiteral("Datos previos ..."));
    setModal(true);
    // Two columns, so that the window fits a small screen: the figures, the yes-or-no questions
    // and the vehicles on the left, the municipality and the rafts on the right, the buttons
    // under both. The tab order stays the order in which the controls are made.
    auto* todo = new QVBoxLayout(this);
    auto* columnas = new QHBoxLayout;
    auto* capa = new QVBoxLayout;
    auto* derecha = new QVBoxLayout;
    columnas->addLayout(capa);
    columnas->addLayout(derecha);
    todo->addLayout(columnas);
    // Both figure fields take only digits, and the validator also accepts an empty field. Their
    // object names, "Cmp0" and "Cmp1", follow the array index that Cmp uses.
    const char* const rotulos[2] = {".- Año de inicio de la actividad",
                                    ".- Número de personas asalariadas"};
    for (int i = 0; i < 2; ++i) {
        capa->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), this));
        cmp_[i] = new QLineEdit(this);
        cmp_[i]->setObjectName(u"Cmp" + QString::number(i));
        cmp_[i]->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), cmp_[i]));
        FiltroCampo::Instalar(cmp_[i]);
        capa->addWidget(cmp_[i]);
    }
    capa->addWidget(new QLabel(QStringLiteral("Que estén a 1-1-2010 o a fecha de inicio de la actividad"), this));
    const char* const casillas[3] = {
        ".- Actividad en Ceuta o Melilla ..........",
        ".- Ejerce actividad en un solo local o sin él ..........",
        ".- La capacidad de carga es mayor de 1000 kg .........."};
    for (int i = 0; i < 3; ++i) {
        chOp_[i] = new QCheckBox(QString::fromUtf8(casillas[i]), this);
        capa->addWidget(chOp_[i]);
    }
    // The option ids are the positions in these lists, and those ids are what DatosPrevios stores.
    // Reordering or inserting options therefore changes the meaning of entries already saved.
    opNumV_ = GrupoOpcionesDatos(this, capa, QStringLiteral(".- Número de vehículos afectos:"),
                       {QStringLiteral("No dispone de vehículos"), QStringLiteral("Un solo vehículo"),
                        QStringLiteral("Tractocamiones y el titular carece de semi-remolques"),
                        QStringLiteral("Un solo tractocamión y sin semi-remolques")});
    opNumH_ = GrupoOpcionesDatos(this, derecha, QStringLiteral(".- Número de habitantes del municipio:"),
                       {QStringLiteral("Más de 100.000 habitantes"),
                        QStringLiteral("De 50.001 hasta 100.000 habitantes"),
                        QStringLiteral("De 10.001 hasta 50.000 habitantes"),
                        QStringLiteral("De 5.001 hasta 10.000 habitantes"),
                        QStringLiteral("De 2.001 hasta 5.000 habitantes"),
                        QStringLiteral("Hasta 2.000 habitantes"),
                        QStringLiteral("Madrid y Barcelona")});
    opNumB_ = GrupoOpcionesDatos(
        this, derecha, QStringLiteral(".- Batea y barcos auxiliares:"),
        {QStringLiteral("Ninguno"), QStringLiteral("Una batea y sin barco auxiliar"),
         QStringLiteral("Una batea y barco auxiliar de menos 15 TRB"),
         QStringLiteral("Una batea y barco auxiliar de 15 a 30 TRB; o dos bateas sin barco auxiliar"),
         QStringLiteral("Una batea y barco auxiliar de más de 30 TRB; o dos bateas con barco "
                        "auxiliar menos 15 TRB")});
    capa->addWidget(new QLabel(
        QStringLiteral("Si cumple los siguientes apartados:\n"
                       "a) Que sea nueva actividad iniciada a partir del 1 de enero 2009\n"
                       "b) Que no sea actividad de temporada\n"
                       "c) Que no se haya ejercido anteriormente bajo otra titularidad\n"
                       "d) Que se realice en local dedicado exclusivamente a dicha actividad"),
        this));
    capa->addStretch();
    derecha->addStretch();
    // Index 1 is Aceptar and index 0 is Cancelar, matching CmOp. Aceptar is added to the row
    // first, so it appears on the left.
    cmOp_[1] = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmOp_[0] = new QPushButton(QStringLiteral("&Cancelar"), this);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmOp_[1]);
    botones->addWidget(cmOp_[0]);
    todo->addLayout(botones);
    // On accept, the values are saved into the card, which triggers the index proposal and the
    // card's recalculation. The card's option label 1 is then tagged "*" before the dialog closes.
    ConectarGuardado(cmOp_[1], &QPushButton::clicked, this, [this] {
        GuardarValores();
        PonerTag(tarjeta_.LbOp(1), QStringLiteral("*"));
        accept();
    });
    connect(cmOp_[0], &QPushButton::clicked, this, &QDialog::reject);
    // The controls are filled only after all of them exist, because AsignarValores dereferences
    // every field, box and group.
    AsignarValores();
    PunteroPorDefecto();
}

// Out-of-range indices return nullptr instead of reading past the array. The valid ranges are 0–1
// here, 0–2 in ChOp and 0–1 in CmOp.
QLineEdit* ModulosEmpreIndices::Cmp(int indice) const {
    return indice >= 0 && indice < 2 ? cmp_[indice] : nullptr;
}

QCheckBox* ModulosEmpreIndices::ChOp(int indice) const {
    return indice >= 0 && indice < 3 ? chOp_[indice] : nullptr;
}

QPushButton* ModulosEmpreIndices::CmOp(int indice) const {
    return indice >= 0 && indice < 2 ? cmOp_[indice] : nullptr;
}

// Works on a copy that is padded with empty strings up to kEntradasDatosPrevios. A short or empty
// list therefore shows blank fields, unchecked boxes and no selection, and the card is not
// changed. A box is checked only by the exact text "Sí".
void ModulosEmpreIndices::AsignarValores() {
    QStringList datos = tarjeta_.DatosPrevios;
    while (datos.size() < kEntradasDatosPrevios)
        datos.append(QString());
    cmp_[0]->setText(datos[kAnoInicioActividad]);
    cmp_[1]->setText(datos[kNumeroPersonas]);
    chOp_[0]->setChecked(datos[kCeutaMelilla] == u"Sí");
    chOp_[1]->setChecked(datos[kLocal] == u"Sí");
    chOp_[2]->setChecked(datos[kCapacidadCarga] == u"Sí");
    SeleccionarOpcionDatos(opNumV_, datos[kNumeroVehiculos]);
    SeleccionarOpcionDatos(opNumH_, datos[kHabitantesMunicipio]);
    SeleccionarOpcionDatos(opNumB_, datos[kNumeroBateas]);
}

// Pads the card's own list in place, so after a save it holds at least kEntradasDatosPrevios
// entries. The boxes are written as "Sí" or "No", the same texts AsignarValores compares against.
void ModulosEmpreIndices::GuardarValores() {
    QStringList& datos = tarjeta_.DatosPrevios;
    while (datos.size() < kEntradasDatosPrevios)
        datos.append(QString());
    datos[kAnoInicioActividad] = cmp_[0]->text();
    datos[kNumeroPersonas] = cmp_[1]->text();
    const auto siNo = [](const QCheckBox* c) {
        return c->isChecked() ? QStringLiteral("Sí") : QStringLiteral("No");
    };
    datos[kCeutaMelilla] = siNo(chOp_[0]);
    datos[kLocal] = siNo(chOp_[1]);
    datos[kCapacidadCarga] = siNo(chOp_[2]);
    // Accepting without a choice keeps the entry.
    if (opNumV_->checkedId() >= 0)
        datos[kNumeroVehiculos] = QString::number(opNumV_->checkedId());
    if (opNumH_->checkedId() >= 0)
        datos[kHabitantesMunicipio] = QString::number(opNumH_->checkedId());
    if (opNumB_->checkedId() >= 0)
        datos[kNumeroBateas] = QString::number(opNumB_->checkedId());
    // The indices are computed from the DatosPrevios just written, so this call has to follow the
    // writes above. Calculo runs last, so it sees both the new data and the indices.
    calcularIndices();
    // The box "Actividad en Ceuta o Melilla" is read by the card's computation.
    tarjeta_.Calculo();
}

void ModulosEmpreIndices::calcularIndices() {
    EntradaIndices entrada;
    entrada.datosPrevios = tarjeta_.DatosPrevios;
    // Cmp(kEpigrafe) and Cmp(kDiasTemporada) are dereferenced without a null check, so the card
    // must provide both fields.
    entrada.epigrafe = tarjeta_.Cmp(kEpigrafe)->text();
    entrada.diasTemporada = tarjeta_.Cmp(kDiasTemporada)->text();
    const QString codigo = tarjeta_.codigoContribuyente();
    entrada.discapacidad = DatoContribuyenteIndices(codigo, QStringLiteral("Discapacidad"));
    entrada.sociedadCivil = DatoContribuyenteIndices(codigo, QStringLiteral("SociedadCivil"));
    const ResultadoIndices r = CalcularIndices(entrada);
    // Each write makes the card recompute, as typing there does.
    for (const auto& [campo, texto] : r.escritos)
        if (QLineEdit* c = tarjeta_.Cmp(campo))
            c->setText(texto);
    // A nonzero error is reported only after the writes that came back with it have already been
    // applied to the card.
    if (r.numeroError != 0)
        TratarError(windowTitle(), QStringLiteral("Calcular Indices"),
                    ErrorSistema(r.numeroError, r.descripcionError));
}

void ModulosEmpreIndices::keyPressEvent(QKeyEvent* evento) {
    // Escape rejects the dialog directly, and the key is not passed on to QDialog.
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}
