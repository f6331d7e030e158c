import type { ReactNode } from 'react';

interface DockButtonProps {
  tip: string;
  onClick: () => void;
  children: ReactNode;
  lit?: boolean;
  danger?: boolean;
  disabled?: boolean;
}

/** A square icon button whose name shows above it on hover. */
export function DockButton({ tip, onClick, children, lit, danger, disabled }: DockButtonProps) {
  const classes = ['icon-button', 'dock-button'];
  if (lit) classes.push('lit');
  if (danger) classes.push('danger');
  return (
    <button type="button" className={classes.join(' ')} aria-label={tip} data-tip={tip} aria-pressed={lit} disabled={disabled} onClick={onClick}>
      {children}
    </button>
  );
}
