#include "app/QLMContainerFaces.h"

#include "account/QLMCompte.h"
#include "group/QLMUserPreferences.h"

QLMContainerGroupFace::QLMContainerGroupFace(QLMUserPreferences& group) : fGroup(group)
{
    fGroup.AddListener(this, true);
}

QLMContainerGroupFace::~QLMContainerGroupFace() { Detach(); }

void QLMContainerGroupFace::Detach()
{
    if (!fDetached)
        fGroup.RemoveListener(this);
    fDetached = true;
}

void QLMContainerGroupFace::GetFileName(StringPtr out) const { fGroup.GetFileName(out); }
int16_t QLMContainerGroupFace::GetCompteCount() const { return fGroup.GetCompteCount(); }
bool QLMContainerGroupFace::GetCompteIdAt(int16_t position, ResID& out) const
{
    return fGroup.GetCompteIdAt(position, out);
}
bool QLMContainerGroupFace::GetCompteFileSpec(int16_t position, CPFileSpec& out, bool ask)
{
    return fGroup.GetCompteFileSpec(position, out, ask);
}
bool QLMContainerGroupFace::GetCompteIdOfCompte(const QLMMainWindowCompte& compte, ResID& out) const
{
    const auto* face = dynamic_cast<const QLMContainerCompteFace*>(&compte);
    return face && fGroup.GetCompteIdOfCompte(face->GetCompte(), out);
}
QLMMainWindowCompte* QLMContainerGroupFace::OpenCompteAt(int16_t position)
{
    QLMCompte* compte = fGroup.OpenCompteAt(position, true, false);
    return compte && fFinder ? fFinder(fContext, *compte) : nullptr;
}
bool QLMContainerGroupFace::GetCompteIndexById(ResID id, int16_t& position) const
{
    return fGroup.GetCompteIndexById(id, position);
}

void QLMContainerGroupFace::ListenToMessage(CPBroadcaster* sender, OSType code, int32_t number, void* data)
{
    if (!fDetached && sender == &fGroup && code == kQLMGroupMessage)
        BroadcastMessage(code, number, data == &fGroup ? this : data);
}

QLMContainerCompteFace::QLMContainerCompteFace(QLMCompte& compte) : fCompte(compte)
{
    fCompte.AddListener(this, true);
}

QLMContainerCompteFace::~QLMContainerCompteFace() { fCompte.RemoveListener(this); }

void QLMContainerCompteFace::GetName(StringPtr out) const { fCompte.GetName(out); }
void QLMContainerCompteFace::GetFileSpec(CPFileSpec& out) const { fCompte.GetFileSpec(out); }

void QLMContainerCompteFace::ListenToMessage(CPBroadcaster* sender, OSType code, int32_t number, void* data)
{
    if (sender == &fCompte && code == kQLMCompteMessage)
        BroadcastMessage(code, number, data);
}
