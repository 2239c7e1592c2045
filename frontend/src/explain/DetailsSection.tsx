import type { ReactNode } from "react";

export function DetailsSection({ label, children }: { label: string; children: ReactNode }) {
  return (
    <section style={{ marginBottom: 16 }}>
      <div
        style={{
          fontSize: 10.5,
          textTransform: "uppercase",
          letterSpacing: 0.7,
          color: "var(--text-muted)",
          fontWeight: 600,
          marginBottom: 5,
        }}
      >
        {label}
      </div>
      {children}
    </section>
  );
}
