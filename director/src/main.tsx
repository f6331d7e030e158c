import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { DirectorApp } from './DirectorApp';
import './director.css';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <DirectorApp />
  </StrictMode>,
);
