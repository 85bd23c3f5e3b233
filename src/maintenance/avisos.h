#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class QListWidget;
class VentanaRegistro;

// The filing notices of the taxpayer window: in the months in which quarterly returns are filed,
// the models the taxpayer files (table Avisos) for which no result has been recorded yet (table
// Historico).

// The models filed once a year as a summary: 180, 190, 390, 347 and 425.
bool EsResumenAnual(const QString& modelo);

// The code a model's results are recorded under in Historico: the code the models window keeps
// in Avisos ("110" for model 111, whose file is named 111), so that the notices find them.
QString ModeloHistorico(const QString& modelo);

// Whether filing a model records its result in Historico: the quarterly self-assessments whose
// file the program writes (303, 111, 115, 130, 131, 310, 311, 370 and 371). The output of any
// other model (the 340, the 349, the annual summaries, the census returns, the 184...) records
// nothing, so the notices cannot tell it filed from not filed, and say nothing of it.
bool RegistraResultado(const QString& modelo);

// The quarter whose returns are filed in the month: 1 in April, 2 in July, 3 in October, 4 in
// January; 0 in any other month.
int TrimestreEnPresentacion(int mes);

// What Historico holds of one model: for each quarter whether a result is recorded (a stored 0,
// or nothing stored, is no result; a zero result is stored as 99999).
using TrimestresGrabados = std::array<bool, 4>;

// The notice lines of one model in the month; grabados is nothing when the model has no row in
// Historico. An annual summary is noticed in January only, until its result is recorded; a model
// whose filing records nothing (RegistraResultado) is never noticed.
QStringList AvisosModelo(const QString& modelo, const std::optional<TrimestresGrabados>& grabados,
                         int mes);

// The notices of the taxpayer for today's month into the list: the list is shown, first line
// selected, only when there is something to notice; otherwise it stays hidden.
void AvisosMostrar(const QString& codigo, QListWidget* lista);

// The favourites menu of the main window, filled and popped up over the record window.
void MenuFavoritosVentana(VentanaRegistro& ventana);

// Gives the record windows their favourites menu and the taxpayer window its notices.
void InstalarFavoritosAvisos();
