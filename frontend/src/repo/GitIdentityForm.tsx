// Asks for the name and e-mail git puts on commits, the first time either is
// missing, and saves them to the user's global git configuration.
import { useRef, useState } from "react";
import type { CSSProperties, KeyboardEvent } from "react";
import { ipcApi } from "../bridge/ipcApi";
import { isBlank, trimWhiteSpace } from "./inputs";
import { exampleEmail } from "./settings";
import { primaryButton, textField, whenDisabled } from "./styles";

export const identityInputStyle: CSSProperties = { ...textField, flex: 1 };

export interface GitIdentityFormProps {
  repoPath: string;
  onSaved: () => void;
}

export function GitIdentityForm({ repoPath, onSaved }: GitIdentityFormProps) {
  const [name, setName] = useState("");
  const [email, setEmail] = useState("");
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  // Two Enter presses can arrive before the saving flag re-renders.
  const savingRef = useRef(false);

  const disabled = saving || isBlank(name) || isBlank(email);

  const save = async () => {
    if (savingRef.current || isBlank(name) || isBlank(email)) return;
    savingRef.current = true;
    setSaving(true);
    setError(null);
    try {
      await ipcApi.setGitIdentity(repoPath, trimWhiteSpace(name), trimWhiteSpace(email));
      onSaved();
    } catch (rejection) {
      setError(String(rejection));
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter") {
      event.preventDefault();
      void save();
    }
  };

  return (
    <div
      role="form"
      aria-label="git identity"
      style={{
        padding: 16,
        borderRadius: 10,
        border: "1px solid var(--border)",
        background: "var(--surface-1)",
        marginBottom: 16,
        color: "var(--text-primary)",
        display: "flex",
        flexDirection: "column",
        gap: 10,
      }}
    >
      <div style={{ fontSize: 13, fontWeight: 600 }}>git needs to know who you are</div>
      <div style={{ fontSize: 12.5, color: "var(--text-secondary)", lineHeight: 1.5 }}>
        every commit is attributed to a name and email. set them once, for every repo on this machine.
      </div>
      <div style={{ display: "flex", gap: 8 }}>
        <input
          aria-label="name"
          value={name}
          placeholder="your name"
          onChange={(e) => setName(e.target.value)}
          onKeyDown={onKeyDown}
          style={identityInputStyle}
        />
        <input
          aria-label="email"
          type="email"
          value={email}
          placeholder={exampleEmail}
          onChange={(e) => setEmail(e.target.value)}
          onKeyDown={onKeyDown}
          style={identityInputStyle}
        />
      </div>
      {error && (
        <div role="alert" style={{ color: "var(--danger)", fontSize: 12 }}>
          {error}
        </div>
      )}
      <button
        type="button"
        disabled={disabled}
        onClick={() => void save()}
        style={{ ...primaryButton, alignSelf: "flex-start", padding: "8px 14px", fontSize: 13, ...whenDisabled(disabled, 0.6) }}
      >
        {saving ? "saving…" : "save & continue"}
      </button>
    </div>
  );
}
